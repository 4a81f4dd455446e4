// The main rule of level 25, over the model of the file's declarations
// (report/decls.h): which type --print-main names.
#include <cstring>

#include "java25/java25_parse.h"
#include "report/decls.h"

namespace {

bool has(modifier_set set, modifier m) { return (set & modifier_bit(m)) != 0; }

// The type that declares the first method the Java launcher can run,
// decided at the file's end, when every constructor of every type is
// known: a candidate is a main method with a body, not abstract, native
// or private, of no parameter or one String array, in a named, non-local
// type other than an annotation interface (at the top level of a compact
// source file, the implicit class); a static one qualifies, an instance
// one if the launcher can make an instance of its type.

// Every method of a level-25 file comes here: its first letter spares most
// of them the call to strcmp (0.15 % of the modern subset's instructions).
void method25(file_decls& decls, const method_event& m) {
  if (m.name[0] != 'm' || strcmp(m.name, "main") != 0 ||
      m.result_type != nullptr || !m.has_body ||
      has(m.modifiers, modifier_abstract) ||
      has(m.modifiers, modifier_native) || has(m.modifiers, modifier_private))
    return;
  if (m.parameter_count > 1 || (m.parameter_count == 1 && !m.one_string_array))
    return;
  int type = decls_open_type(decls);
  if (type < 0) type = decls.implicit_class;
  if (type < 0) return;
  const decl_type& t = decls.types[type];
  if (t.name == nullptr || t.local || t.kind == type_kind::annotation_type)
    return;
  decls.mains.push_back({type, has(m.modifiers, modifier_static), m.place,
                         false});
}

void constructor25(file_decls& decls, const constructor_event& c) {
  int type = decls_open_type(decls);
  if (type < 0) return;
  decl_type& t = decls.types[type];
  t.declares_constructor = true;
  int parameters = c.compact ? t.record_components : c.parameter_count;
  if (parameters == 0 && !has(c.modifiers, modifier_private))
    t.usable_constructor = true;
}

// Whether the launcher can make an instance of `t` and call an instance
// main of it.
bool instantiable(const file_decls& decls, const decl_type& t) {
  if (t.implicit) return true;
  if (t.kind != type_kind::class_type && t.kind != type_kind::record_type)
    return false;
  if (has(t.modifiers, modifier_abstract)) return false;
  bool record = t.kind == type_kind::record_type;
  bool placed;
  if (t.parent < 0) {
    placed = decls.implicit_class < 0 || record ||
             has(t.modifiers, modifier_static);
  } else {
    type_kind outer = decls.types[t.parent].kind;
    placed = has(t.modifiers, modifier_static) || record ||
             outer == type_kind::interface_type ||
             outer == type_kind::annotation_type;
  }
  if (!placed) return false;
  if (t.usable_constructor) return true;
  if (t.declares_constructor || has(t.modifiers, modifier_private))
    return false;
  return !record || t.record_components == 0;
}

void file_end25(file_decls& decls) {
  for (main_candidate& c : decls.mains) {
    if (!c.is_static && !instantiable(decls, decls.types[c.type])) continue;
    c.accepted = true;
    decls_choose_main(decls, c.type);
  }
}

}  // namespace

const main_rule java25_main_rule = {nullptr, nullptr, nullptr, method25,
                                    constructor25, nullptr, file_end25};
