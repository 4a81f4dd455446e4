// The main rule of level 1.1, over the model of the file's declarations
// (report/decls.h): which type --print-main names.
#include <cstring>

#include "java11/java11_parse.h"
#include "report/decls.h"

namespace {

bool has(modifier_set set, modifier m) { return (set & modifier_bit(m)) != 0; }

// The type listed most recently (not restored when a nested type ends) for
// the file's first method that is void, named main, takes one String or
// java.lang.String array and has a modifier list, when exactly two
// `public` or `static` have been read since the last declaration with
// modifiers ended (a class's header, a field, method or local variable
// declaration, a constructor) or the last interface did.  rule_count
// counts them.  Every such method, the first and the later ones, is a
// candidate of the type listed most recently before it.

// The one parameter is a String array: "[String" or "[java.lang.String".
bool is_string_array(const char* parameter_types) {
  return parameter_types != nullptr && parameter_types[0] == '[' &&
         (strcmp(parameter_types + 1, "String") == 0 ||
          strcmp(parameter_types + 1, "java.lang.String") == 0);
}

void modifier11(file_decls& decls, modifier m) {
  if (m == modifier_public || m == modifier_static) ++decls.rule_count;
}

void type_begin11(file_decls& decls, const type_event& type) {
  if (type.kind != type_kind::interface_type && type.has_modifiers)
    decls.rule_count = 0;
}

void type_end11(file_decls& decls, const type_event& type) {
  if (type.kind == type_kind::interface_type) decls.rule_count = 0;
}

void method11(file_decls& decls, const method_event& method) {
  if (decls.listed_last >= 0 && method.has_modifiers &&
      decls.rule_count == 2 && method.result_type == nullptr &&
      strcmp(method.name, "main") == 0 &&
      is_string_array(method.parameter_types)) {
    decls.mains.push_back({decls.listed_last,
                           has(method.modifiers, modifier_static), method.place,
                           true});
    decls_choose_main(decls, decls.listed_last);
  }
  if (method.has_modifiers) decls.rule_count = 0;
}

void constructor11(file_decls& decls, const constructor_event& c) {
  if (c.has_modifiers) decls.rule_count = 0;
}

void variables11(file_decls& decls, const variables_event& variables) {
  if (variables.has_modifiers) decls.rule_count = 0;
}

}  // namespace

const main_rule java11_main_rule = {modifier11, type_begin11, type_end11,
                                    method11,   constructor11, variables11,
                                    nullptr};
