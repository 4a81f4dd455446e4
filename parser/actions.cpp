// Grammar actions: each case is one rule, quoted beside its number; every
// action is a one-line call to a named helper or a single assignment.
#include "parser/actions.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "driver/memory.h"
#include "driver/output.h"
#include "driver/settings.h"

// ---- Report state -------------------------------------------------------
// package_prefix and enclosing_class borrow texts made while reading the
// file, which stay until its end.  enclosing_class is not restored when a
// nested type's body ends: it names the type reported most recently.
static thread_local const char* package_prefix;
static thread_local const char* enclosing_class;
static thread_local int output_begun;
// Counts `public` and `static` in modifier lists since the last reset by
// the grammar or the start of the file.
static thread_local int modifier_count;
// Bracket pairs after the name in the variable_declarator_id reduced last.
static thread_local int declarator_dims;

static void forget_growing_texts();

void clear_file_report() {
  output_begun = 0;
  package_prefix = nullptr;
  enclosing_class = nullptr;
  modifier_count = 0;
  declarator_dims = 0;
  forget_growing_texts();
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

// Rules 19, 20, 24 and 89 to 91 make their text from $1 and a little more
// on one side: "[" before an array type, ".identifier" or ",parameter"
// after a name or a list.  Nothing reads $1 once its rule is reduced (the
// report state takes only finished names and lists), so the new text may
// be $1 grown where it lies; a copy at every step would keep every stage of
// a long name or list, memory and time quadratic in its length.
//
// A text made here lies in a block of its own with room before or after
// it.  The two grown most recently are remembered with their room: a
// parameter list and the type of the parameter being read.  Any other text
// is copied into a new block before it grows, above all an identifier of
// the scanner, which stale cells of the value stack may share.  A new block
// has room for as many bytes again as its text and 16 more, so the copies
// of one text add up to a few times its final length, and the next part of
// a short name mostly fits.
namespace {
struct growing_text {
  char* text;  // none: the slot is free
  size_t length;
  char* block;      // the first byte of its block
  char* block_end;  // one past the last
};
thread_local growing_text growing[2];  // [0] is the one grown last
}  // namespace

static void forget_growing_texts() { growing[0] = growing[1] = growing_text{}; }

// The slot of `text`, moved to the front, or none.
static growing_text* find_growing(const char* text) {
  if (growing[0].text == text) return &growing[0];
  if (growing[1].text != text) return nullptr;
  std::swap(growing[0], growing[1]);
  return &growing[0];
}

// `text` (`length` bytes) copied into a new block with at least `before`
// bytes of room before it and `after` bytes after its terminating zero,
// remembered as the one grown last.  `slot` is the text's slot, or none.
static growing_text* copy_with_room(growing_text* slot, const char* text,
                                    size_t length, size_t before, size_t after) {
  size_t room_before = before > 0 ? before + length + 16 : 0;
  size_t size = room_before + length + 1 + (after > 0 ? after + length + 16 : 0);
  char* block = static_cast<char*>(alloc_kept(size));
  memcpy(block + room_before, text, length + 1);
  if (slot == nullptr) {
    growing[1] = growing[0];
    slot = &growing[0];
  }
  *slot = {block + room_before, length, block, block + size};
  return slot;
}

// "<text><separator><tail>", grown from text.
static char* append_text(char* text, char separator, const char* tail) {
  size_t tail_length = strlen(tail);
  growing_text* grown = find_growing(text);
  if (grown == nullptr)
    grown = copy_with_room(nullptr, text, strlen(text), 0, tail_length + 1);
  else if (static_cast<size_t>(grown->block_end - grown->text) <
           grown->length + tail_length + 2)
    grown = copy_with_room(grown, text, grown->length, 0, tail_length + 1);
  char* end = grown->text + grown->length;
  *end = separator;
  memcpy(end + 1, tail, tail_length + 1);
  grown->length += tail_length + 1;
  return grown->text;
}

// `dims` "[" followed by `type`, grown from type; the type itself when dims
// is 0.
static char* array_of(int dims, char* type) {
  if (dims <= 0) return type;
  size_t count = static_cast<size_t>(dims);
  growing_text* grown = find_growing(type);
  if (grown == nullptr)
    grown = copy_with_room(nullptr, type, strlen(type), count, 0);
  else if (static_cast<size_t>(grown->text - grown->block) < count)
    grown = copy_with_room(grown, type, grown->length, count, 0);
  grown->text -= count;
  memset(grown->text, '[', count);
  grown->length += count;
  return grown->text;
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
// One case per action name of parser/java.grammar, quoting its rules; the
// compiler checks that every name has its case.

// $k of a rule with n symbols is top[k - n].
#define S(k, n) top[(k) - (n)]

void run_java11_action(java11_grammar::action which, parse_value* top,
                       parse_value* result) {
  using java11_grammar::action;
  switch (which) {
    case action::none:
      break;
    case action::int_type:  // primitive_type: INTEGRAL_TK
      result->token.id_text = strdup_checked("int");
      break;
    case action::double_type:  // primitive_type: FP_TK
      result->token.id_text = strdup_checked("double");
      break;
    case action::boolean_type:  // primitive_type: BOOLEAN_TK
      result->token.id_text = strdup_checked("boolean");
      break;
    case action::array_type:  // array_type: name OSB_TK CSB_TK
                              // array_type: array_type OSB_TK CSB_TK
      result->token.id_text = array_of(1, S(1, 3).token.id_text);
      break;
    case action::qualified_name:  // qualified_name: name DOT_TK identifier
      result->token.id_text =
          append_text(S(1, 3).token.id_text, '.', S(3, 3).token.id_text);
      break;
    case action::package_name:  // package_declaration: PACKAGE_TK name SC_TK
      package_prefix = S(2, 3).token.id_text;
      break;
    case action::first_modifier:  // modifiers: MODIFIER_TK
      count_modifier(S(1, 1).token.keyword_kind);
      break;
    case action::next_modifier:  // modifiers: modifiers MODIFIER_TK
      count_modifier(S(2, 2).token.keyword_kind);
      break;
    case action::modified_class_header:
      // @modified_class_header: (empty), in class_declaration: modifiers
      // CLASS_TK identifier super interfaces @modified_class_header class_body
      note_class_declaration(S(-2, 0).token.id_text);
      modifier_count = 0;
      break;
    case action::class_header:
      // @class_header: (empty), in class_declaration: CLASS_TK identifier
      // super interfaces @class_header class_body
      note_class_declaration(S(-2, 0).token.id_text);
      break;
    case action::modified_field:
      // field_declaration: modifiers type variable_declarators SC_TK
      modifier_count = 0;
      break;
    case action::declarator_name:  // variable_declarator_id: identifier
      declarator_dims = 0;
      break;
    case action::declarator_dims:
      // variable_declarator_id: variable_declarator_id OSB_TK CSB_TK
      ++declarator_dims;
      break;
    case action::modified_method_header:
      // method_header: modifiers type method_declarator throws
      modifier_count = 0;
      break;
    case action::modified_void_method_header:
      // method_header: modifiers VOID_TK method_declarator throws
      note_method_declaration(S(3, 4).signature);
      modifier_count = 0;
      break;
    case action::method_declarator:  // method_declarator: identifier OP_TK CP_TK
      result->signature = new_signature(S(1, 3).token.id_text, nullptr);
      break;
    case action::method_declarator_with_parameters:
      // method_declarator: identifier OP_TK formal_parameter_list CP_TK
      result->signature =
          new_signature(S(1, 4).token.id_text, S(3, 4).token.id_text);
      break;
    case action::parameter_list:
      // formal_parameter_list: formal_parameter_list C_TK formal_parameter
      result->token.id_text =
          append_text(S(1, 3).token.id_text, ',', S(3, 3).token.id_text);
      break;
    case action::parameter:  // formal_parameter: type variable_declarator_id
      result->token.id_text = array_of(declarator_dims, S(1, 2).token.id_text);
      break;
    case action::modified_parameter:
      // formal_parameter: modifiers type variable_declarator_id
      result->token.id_text = array_of(declarator_dims, S(2, 3).token.id_text);
      break;
    case action::modified_constructor:
      // constructor_declaration: modifiers constructor_declarator throws
      //     constructor_body
      // constructor_declaration: modifiers constructor_declarator throws
      //     constructor_body SC_TK
      modifier_count = 0;
      break;
    case action::interface_header:
      // interface_declaration: INTERFACE_TK identifier interface_body
      note_class_declaration(S(2, 3).token.id_text);
      modifier_count = 0;
      break;
    case action::modified_interface_header:
      // interface_declaration: modifiers INTERFACE_TK identifier
      //     interface_body
      note_class_declaration(S(3, 4).token.id_text);
      modifier_count = 0;
      break;
    case action::extending_interface_header:
      // interface_declaration: INTERFACE_TK identifier extends_interfaces
      //     interface_body
      note_class_declaration(S(2, 4).token.id_text);
      modifier_count = 0;
      break;
    case action::modified_extending_interface_header:
      // interface_declaration: modifiers INTERFACE_TK identifier
      //     extends_interfaces interface_body
      note_class_declaration(S(3, 5).token.id_text);
      modifier_count = 0;
      break;
    case action::modified_local_variables:
      // local_variable_declaration: modifiers type variable_declarators
      modifier_count = 0;
      break;
  }
}
