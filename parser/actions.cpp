// Grammar actions: each case is one rule, quoted beside its number; every
// action is a one-line call to a named helper or a single assignment.
#include "parser/actions.h"

#include <cstdio>
#include <cstring>

#include "driver/memory.h"
#include "driver/output.h"
#include "driver/settings.h"

// ---- Report state -------------------------------------------------------
// package_prefix and enclosing_class borrow texts made by the actions,
// which are never freed.  enclosing_class is not restored when a nested
// type's body ends: it names the type reported most recently.
static thread_local const char* package_prefix;
static thread_local const char* enclosing_class;
static thread_local int output_begun;
// Counts `public` and `static` in modifier lists since the last reset; only
// the grammar resets it, never the end of a file.
static thread_local int modifier_count;
// Bracket pairs after the name in the variable_declarator_id reduced last.
static thread_local int declarator_dims;

void clear_file_report() {
  output_begun = 0;
  package_prefix = nullptr;
  enclosing_class = nullptr;
}

void note_class_declaration(const char* name) {
  if (option_list_class) {
    if (!output_begun) {
      if (option_list_filename) output_printf("%s: ", input_path);
      output_begun = 1;
    }
    if (package_prefix != nullptr)
      output_printf("%s.%s ", package_prefix, name);
    else
      output_printf("%s ", name);
  }
  enclosing_class = name;
}

// The one parameter is a String array: "[String" or "[java.lang.String".
static bool is_string_array(const char* param_types) {
  return param_types != nullptr && param_types[0] == '[' &&
         (strcmp(param_types + 1, "String") == 0 ||
          strcmp(param_types + 1, "java.lang.String") == 0);
}

void note_method_declaration(const method_signature* signature) {
  if (!option_print_main || modifier_count != 2 ||
      strcmp(signature->declared_name, "main") != 0 ||
      !is_string_array(signature->param_types) || enclosing_class == nullptr ||
      output_begun)
    return;
  if (package_prefix != nullptr)
    output_printf("%s.%s ", package_prefix, enclosing_class);
  else
    output_printf("%s", enclosing_class);
  output_begun = 1;
}

// ---- Texts and records carried up the tree ------------------------------

// A new text "<left><separator><right>".
static char* join_texts(const char* left, char separator, const char* right) {
  size_t left_length = strlen(left), right_length = strlen(right);
  char* text = static_cast<char*>(alloc_kept(left_length + right_length + 2));
  memcpy(text, left, left_length);
  text[left_length] = separator;
  memcpy(text + left_length + 1, right, right_length + 1);
  return text;
}

// A new text of `dims` "[" followed by `type`; the type itself when dims is 0.
static char* array_of(int dims, char* type) {
  if (dims <= 0) return type;
  size_t type_length = strlen(type);
  char* text = static_cast<char*>(alloc_kept(dims + type_length + 1));
  memset(text, '[', dims);
  memcpy(text + dims, type, type_length + 1);
  return text;
}

static method_signature* new_signature(char* name, char* param_types) {
  auto* signature =
      static_cast<method_signature*>(alloc_kept(sizeof(method_signature)));
  signature->declared_name = name;
  signature->param_types = param_types;
  return signature;
}

static void count_modifier(int32_t code) {
  if (code == PUBLIC_TK || code == STATIC_TK) ++modifier_count;
}

// ---- The actions --------------------------------------------------------

// The rules that have a case below.
constexpr int action_rules[] = {10, 11, 12, 19, 20, 24, 38, 46, 47, 48,
                                50, 71, 76, 77, 83, 84, 85, 86, 89, 90,
                                91, 103, 105, 118, 119, 120, 121, 149};

bool grammar_rule_has_action(int rule) {
  for (int r : action_rules)
    if (r == rule) return true;
  return false;
}

// $k of a rule with n symbols is top[k - n].
#define S(k, n) top[(k) - (n)]

bool run_grammar_action(int rule, token_value* top, token_value* result) {
  switch (rule) {
    case 10: /* (10) primitive_type: INTEGRAL_TK */
      result->id_text = strdup_checked("int");
      break;
    case 11: /* (11) primitive_type: FP_TK */
      result->id_text = strdup_checked("double");
      break;
    case 12: /* (12) primitive_type: BOOLEAN_TK */
      result->id_text = strdup_checked("boolean");
      break;
    case 19: /* (19) array_type: name OSB_TK CSB_TK */
    case 20: /* (20) array_type: array_type OSB_TK CSB_TK */
      result->id_text = array_of(1, S(1, 3).id_text);
      break;
    case 24: /* (24) qualified_name: name DOT_TK identifier */
      result->id_text = join_texts(S(1, 3).id_text, '.', S(3, 3).id_text);
      break;
    case 38: /* (38) package_declaration: PACKAGE_TK name SC_TK */
      package_prefix = S(2, 3).id_text;
      break;
    case 46: /* (46) modifiers: MODIFIER_TK */
      count_modifier(S(1, 1).modifier_code);
      break;
    case 47: /* (47) modifiers: modifiers MODIFIER_TK */
      count_modifier(S(2, 2).modifier_code);
      break;
    case 48: /* (48) @1: (empty), in
                (49) class_declaration: modifiers CLASS_TK identifier super
                     interfaces @1 class_body */
      note_class_declaration(S(-2, 0).id_text);
      modifier_count = 0;
      break;
    case 50: /* (50) @2: (empty), in
                (51) class_declaration: CLASS_TK identifier super interfaces
                     @2 class_body */
      note_class_declaration(S(-2, 0).id_text);
      break;
    case 71: /* (71) field_declaration: modifiers type variable_declarators SC_TK */
      modifier_count = 0;
      break;
    case 76: /* (76) variable_declarator_id: identifier */
      declarator_dims = 0;
      break;
    case 77: /* (77) variable_declarator_id: variable_declarator_id OSB_TK CSB_TK */
      ++declarator_dims;
      break;
    case 83: /* (83) method_header: modifiers type method_declarator throws */
      modifier_count = 0;
      break;
    case 84: /* (84) method_header: modifiers VOID_TK method_declarator throws */
      note_method_declaration(S(3, 4).signature);
      modifier_count = 0;
      break;
    case 85: /* (85) method_declarator: identifier OP_TK CP_TK */
      result->signature = new_signature(S(1, 3).id_text, nullptr);
      break;
    case 86: /* (86) method_declarator: identifier OP_TK formal_parameter_list CP_TK */
      result->signature = new_signature(S(1, 4).id_text, S(3, 4).id_text);
      break;
    case 89: /* (89) formal_parameter_list: formal_parameter_list C_TK
                formal_parameter */
      result->id_text = join_texts(S(1, 3).id_text, ',', S(3, 3).id_text);
      break;
    case 90: /* (90) formal_parameter: type variable_declarator_id */
      result->id_text = array_of(declarator_dims, S(1, 2).id_text);
      break;
    case 91: /* (91) formal_parameter: modifiers type variable_declarator_id */
      result->id_text = array_of(declarator_dims, S(2, 3).id_text);
      break;
    case 103: /* (103) constructor_declaration: modifiers constructor_declarator
                 throws constructor_body */
    case 105: /* (105) constructor_declaration: modifiers constructor_declarator
                 throws constructor_body SC_TK */
      modifier_count = 0;
      break;
    case 118: /* (118) interface_declaration: INTERFACE_TK identifier
                 interface_body */
      note_class_declaration(S(2, 3).id_text);
      modifier_count = 0;
      break;
    case 119: /* (119) interface_declaration: modifiers INTERFACE_TK identifier
                 interface_body */
      note_class_declaration(S(3, 4).id_text);
      modifier_count = 0;
      break;
    case 120: /* (120) interface_declaration: INTERFACE_TK identifier
                 extends_interfaces interface_body */
      note_class_declaration(S(2, 4).id_text);
      modifier_count = 0;
      break;
    case 121: /* (121) interface_declaration: modifiers INTERFACE_TK identifier
                 extends_interfaces interface_body */
      note_class_declaration(S(3, 5).id_text);
      modifier_count = 0;
      break;
    case 149: /* (149) local_variable_declaration: modifiers type
                 variable_declarators */
      modifier_count = 0;
      break;
    default:  // every other rule passes $1 on
      return false;
  }
  return true;
}
