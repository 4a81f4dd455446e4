// Grammar actions of the Java 1.1 grammar: each case is one action name of
// java11/java11.grammar, quoting its rules; every action is a call to a named
// helper or a single assignment.  They carry type names, dotted names and
// parameter lists up the tree and emit the report events; they print
// nothing.
#include "java11/java11_actions.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/memory.h"
#include "java11/java11_run.h"
#include "lexer/scanner.h"
#include "report/events.h"
#include "report/report.h"

// The actions' own state (engine/parser_run.h).
static java11_actions_part& own() { return java11_of_run().actions; }

static void forget_growing_texts();

// A "}" closes the body of the innermost type whose header stands at the
// depth it leaves; those above it await the end of a declaration the
// parser reduces only after a token more.
void java11_brace(bool open) {
  if (open) {
    ++own().brace_depth;
    return;
  }
  if (own().brace_depth > 0) --own().brace_depth;
  for (size_t i = own().open_bodies.count; i-- > 0;) {
    open_body& body = own().open_bodies[i];
    if (body.depth < own().brace_depth) return;
    if (body.depth > own().brace_depth) continue;
    java_token_place place = java_last_token_place();
    body.end = {place.line, place.column};
    return;
  }
}

void end_java11_actions() {
  own().declarator_dims = 0;
  forget_growing_texts();
  own().open_bodies.clear();
  own().brace_depth = 0;
}

// ---- Texts and records carried up the tree ------------------------------

// The actions array_type, qualified_name, parameter_list, parameter and
// modified_parameter make their text from $1 and a little more on one side: "[" before an array type, ".identifier" or ",parameter"
// after a name or a list.  Nothing reads $1 once its rule is reduced (the
// events carry only finished names and lists), so the new text may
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
static void forget_growing_texts() { own().growing[0] = own().growing[1] = growing_text{}; }

// The slot of `text`, moved to the front, or none.
static growing_text* find_growing(const char* text) {
  if (own().growing[0].text == text) return &own().growing[0];
  if (own().growing[1].text != text) return nullptr;
  std::swap(own().growing[0], own().growing[1]);
  return &own().growing[0];
}

// `text` (`length` bytes) copied into a new block with at least `before`
// bytes of room before it and `after` bytes after its terminating zero,
// remembered as the one grown last.  `slot` is the text's slot, or none.
static inline growing_text* copy_with_room(growing_text* slot, const char* text,
                                    size_t length, size_t before, size_t after) {
  size_t room_before = before > 0 ? before + length + 16 : 0;
  size_t size = room_before + length + 1 + (after > 0 ? after + length + 16 : 0);
  char* block = static_cast<char*>(alloc_kept(size));
  memcpy(block + room_before, text, length + 1);
  if (slot == nullptr) {
    own().growing[1] = own().growing[0];
    slot = &own().growing[0];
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

// The modifier of a modifier keyword's raw kind: PUBLIC_TK to NATIVE_TK
// are in the order of the first modifiers, ABSTRACT_TK comes after PAD_TK.
static modifier modifier_of_kind(int32_t kind) {
  static_assert(NATIVE_TK - PUBLIC_TK == modifier_native - modifier_public,
                "the modifier keywords are in modifier order");
  return kind == ABSTRACT_TK ? modifier_abstract
                             : static_cast<modifier>(kind - PUBLIC_TK);
}

// Adds the modifier of `kind` to `set`, reporting it as it is read.
static modifier_set add_modifier(modifier_set set, int32_t kind) {
  modifier m = modifier_of_kind(kind);
  report_modifier(m);
  return set | modifier_bit(m);
}

// The place of the token read last, when the run asks for places.  A mark
// before a type's name runs as the name is shifted, so the name is the
// token read last.
static source_place last_token_place() {
  if (!report_wants_places()) return {1, 0};
  java_token_place place = java_last_token_place();
  return {place.line, place.column};
}

// An interface's header, reported as its name is shifted: its record,
// which the declaration's end reads again from the identifier's value.
static type_event* begin_interface(const char* name, const parse_value* modifiers) {
  auto* type = static_cast<type_event*>(alloc_kept(sizeof(type_event)));
  *type = {type_kind::interface_type, name, last_token_place(),
           modifiers != nullptr ? modifiers->modifiers : 0, modifiers != nullptr};
  report_type_begin(*type);
  return type;
}

// A class, from the shift of its name to its end.  Its header is reported
// once its superclass and interfaces are read, when the scanner is past the
// name: so the name's place is kept at the shift, when the run wants places
// (working it out costs a scan of the name's line).  A parse that keeps
// places keeps the brace depth at the name too: the header's, to which the
// body's "}" brings the braces back (the body's "{" is not read yet).
struct class_name {
  type_event type;
  size_t depth;
};

// A class's name, as it is shifted with `below` the state under the class
// declaration: a class begun in a block is local.
static class_name* name_class(const char* name, int below) {
  auto* declared = static_cast<class_name*>(alloc_kept(sizeof(class_name)));
  declared->type = {type_kind::class_type, name,
                    last_token_place(),
                    0, false, java11_grammar::state_set::block_context[below]};
  return declared;
}

static void begin_class(class_name* declared, const parse_value* modifiers) {
  type_event& type = declared->type;
  if (modifiers != nullptr) {
    type.modifiers = modifiers->modifiers;
    type.has_modifiers = true;
  }
  report_type_begin(type);
}

// Where the last identifier `main` that a "(" followed begins, and the
// identifier read last when it is `main` (engine/parser_run.h): kept by a
// parse that keeps places.
void see_main_name(int raw_kind, const token_value& value) {
  main_name& m = java11_of_run().main_name_seen;
  if (raw_kind == OP_TK && m.pending) {
    m.found = m.pending_place;
    m.pending = false;
  } else {
    m.pending = raw_kind == ID_TK && value.id_text[0] == 'm' &&
                strcmp(value.id_text, "main") == 0;
    if (m.pending) m.pending_place = java_last_token_place();
  }
}

void java11_forget_main_name() { java11_of_run().main_name_seen = main_name{}; }

[[gnu::noinline]] static void method_header(
    const parse_value* modifiers, const char* result_type,
                          const method_signature* signature) {
  // Level 1.1 spells the types; the counts are level 25's.
  method_event method = {signature->declared_name, result_type,
                         signature->param_types,
                         modifiers != nullptr ? modifiers->modifiers : 0,
                         modifiers != nullptr, false, 0, false};
  if (method.name[0] == 'm') {  // only main's place is read
    java_token_place place = java11_of_run().main_name_seen.found;
    method.place = {place.line, place.column};
  }
  report_method(method);
}

// A type's body ends, in a parse that keeps places: its end is that of its
// entry of own().open_bodies, which goes with those above it (types whose
// declarations the parser's error recovery dropped).
static void end_body(type_event* type) {
  for (size_t i = own().open_bodies.count; i-- > 0;) {
    if (own().open_bodies[i].type != type) continue;
    type->end = own().open_bodies[i].end;
    own().open_bodies.count = i;
    break;
  }
}

static void constructor(const parse_value* modifiers,
                        const method_signature* signature) {
  report_constructor({signature->declared_name, signature->param_types,
                      modifiers != nullptr ? modifiers->modifiers : 0,
                      modifiers != nullptr});
}

static void modified_variables(variables_kind kind, const parse_value& modifiers) {
  report_variables({kind, modifiers.modifiers, true});
}

// ---- The actions --------------------------------------------------------
// One case per action name of java11/java11.grammar, quoting its rules; the
// compiler checks that every name has its case.

// $k of a rule with n symbols is top[k - n].
#define S(k, n) top[(k) - (n)]

[[gnu::always_inline]] static inline void run_action(java11_grammar::action which,
                                                   parse_value* top,
                                                   parse_value* result) {
  using java11_grammar::action;
  switch (which) {
    case action::none:
      break;
    case action::int_type:  // primitive_type: INTEGRAL_TK
      result->token.id_text = kept_text_copy("int");
      break;
    case action::double_type:  // primitive_type: FP_TK
      result->token.id_text = kept_text_copy("double");
      break;
    case action::boolean_type:  // primitive_type: BOOLEAN_TK
      result->token.id_text = kept_text_copy("boolean");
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
      report_package(S(2, 3).token.id_text);
      break;
    case action::first_modifier:  // modifiers: MODIFIER_TK
      result->modifiers = add_modifier(0, S(1, 1).token.keyword_kind);
      break;
    case action::next_modifier:  // modifiers: modifiers MODIFIER_TK
      result->modifiers =
          add_modifier(S(1, 2).modifiers, S(2, 2).token.keyword_kind);
      break;
    case action::modified_class_header:
      // @modified_class_header: (empty), in class_declaration: modifiers
      //     CLASS_TK ^modified_class_name identifier super interfaces
      //     @modified_class_header class_body
      begin_class(S(-2, 0).class_declared, &S(-4, 0));
      break;
    case action::class_header:
      // @class_header: (empty), in class_declaration: CLASS_TK ^class_name
      //     identifier super interfaces @class_header class_body
      begin_class(S(-2, 0).class_declared, nullptr);
      break;
    case action::class_end:
      // class_declaration: modifiers CLASS_TK ^modified_class_name
      //     identifier super interfaces @modified_class_header class_body
      // class_declaration: CLASS_TK ^class_name identifier super interfaces
      //     @class_header class_body
      // Both end in the identifier and four symbols more.
      report_type_end(top[-4].class_declared->type);
      break;
    case action::anonymous_class_end:
      // class_instance_creation_expression: NEW_TK class_type OP_TK
      //     [argument_list] CP_TK ^anonymous_body class_body
      // class_instance_creation_expression: something_dot_new identifier
      //     OP_TK [argument_list] CP_TK ^anonymous_body class_body
      report_anonymous_end();
      break;
    case action::case_label:  // switch_label: CASE_TK constant_expression REL_CL_TK
      report_case_label();
      break;
    case action::interface_end:
      // interface_declaration: INTERFACE_TK ^interface_name identifier
      //     interface_body
      // interface_declaration: modifiers INTERFACE_TK
      //     ^modified_interface_name identifier interface_body
      report_type_end(*top[-1].type);
      break;
    case action::extending_interface_end:
      // interface_declaration: INTERFACE_TK ^interface_name identifier
      //     extends_interfaces interface_body
      // interface_declaration: modifiers INTERFACE_TK
      //     ^modified_interface_name identifier extends_interfaces
      //     interface_body
      report_type_end(*top[-2].type);
      break;
    case action::modified_field:
      // field_declaration: modifiers type variable_declarators SC_TK
      modified_variables(variables_kind::field, S(1, 4));
      break;
    case action::modified_local_variables:
      // local_variable_declaration: modifiers type variable_declarators
      modified_variables(variables_kind::local, S(1, 3));
      break;
    case action::declarator_name:  // variable_declarator_id: identifier
      own().declarator_dims = 0;
      break;
    case action::declarator_dims:
      // variable_declarator_id: variable_declarator_id OSB_TK CSB_TK
      ++own().declarator_dims;
      break;
    case action::method_header:  // method_header: type method_declarator throws
      method_header(nullptr, S(1, 3).token.id_text, S(2, 3).signature);
      break;
    case action::void_method_header:
      // method_header: VOID_TK method_declarator throws
      method_header(nullptr, nullptr, S(2, 3).signature);
      break;
    case action::modified_method_header:
      // method_header: modifiers type method_declarator throws
      method_header(&S(1, 4), S(2, 4).token.id_text, S(3, 4).signature);
      break;
    case action::modified_void_method_header:
      // method_header: modifiers VOID_TK method_declarator throws
      method_header(&S(1, 4), nullptr, S(3, 4).signature);
      break;
    case action::signature:
      // method_declarator: identifier OP_TK CP_TK
      // constructor_declarator: simple_name OP_TK CP_TK
      result->signature = new_signature(S(1, 3).token.id_text, nullptr);
      break;
    case action::signature_with_parameters:
      // method_declarator: identifier OP_TK formal_parameter_list CP_TK
      // constructor_declarator: simple_name OP_TK formal_parameter_list CP_TK
      result->signature =
          new_signature(S(1, 4).token.id_text, S(3, 4).token.id_text);
      break;
    case action::parameter_list:
      // formal_parameter_list: formal_parameter_list C_TK formal_parameter
      result->token.id_text =
          append_text(S(1, 3).token.id_text, ',', S(3, 3).token.id_text);
      break;
    case action::parameter:  // formal_parameter: type variable_declarator_id
      result->token.id_text = array_of(own().declarator_dims, S(1, 2).token.id_text);
      break;
    case action::modified_parameter:
      // formal_parameter: modifiers type variable_declarator_id
      result->token.id_text = array_of(own().declarator_dims, S(2, 3).token.id_text);
      break;
    case action::constructor:
      // constructor_declaration: constructor_declarator throws
      //     constructor_body
      constructor(nullptr, S(1, 3).signature);
      break;
    case action::constructor_and_semicolon:
      // constructor_declaration: constructor_declarator throws
      //     constructor_body SC_TK
      constructor(nullptr, S(1, 4).signature);
      break;
    case action::modified_constructor:
      // constructor_declaration: modifiers constructor_declarator throws
      //     constructor_body
      constructor(&S(1, 4), S(2, 4).signature);
      break;
    case action::modified_constructor_and_semicolon:
      // constructor_declaration: modifiers constructor_declarator throws
      //     constructor_body SC_TK
      constructor(&S(1, 5), S(2, 5).signature);
      break;
  }
}

// GCC would fold the two identical entries into one, and their callers
// would share one copy again.
#if defined(__GNUC__) && !defined(__clang__)
#define JDECLS_KEEP_APART [[gnu::no_icf]]
#else
#define JDECLS_KEEP_APART
#endif

void run_java11_action(java11_grammar::action which, parse_value* top,
                       parse_value* result) {
  run_action(which, top, result);
}

// The same, with the ends of the bodies: a class's body opens as its
// header is reported, and every type's body ends just before its end is.
JDECLS_KEEP_APART void run_java11_action_placed(java11_grammar::action which,
                                                parse_value* top,
                                                parse_value* result) {
  using java11_grammar::action;
  switch (which) {
    case action::modified_class_header:
    case action::class_header: {
      // ... CLASS_TK ^... identifier super interfaces @..._header
      class_name* declared = S(-2, 0).class_declared;
      own().open_bodies.push_back({&declared->type, declared->depth, {0, 0}});
      break;
    }
    case action::class_end:  // ... identifier and four symbols more
      end_body(&top[-4].class_declared->type);
      break;
    case action::interface_end:  // ... identifier interface_body
      end_body(top[-1].type);
      break;
    case action::extending_interface_end:
      // ... identifier extends_interfaces interface_body
      end_body(top[-2].type);
      break;
    default:
      break;
  }
  run_action(which, top, result);
}

[[gnu::always_inline]] static inline void run_mark(
    java11_grammar::mark which, parse_value* top, parse_value* token,
    const java11_grammar::state_type* state_top) {
  using java11_grammar::mark;
  switch (which) {
    case mark::none:
      break;
    case mark::modified_class_name:
      // class_declaration: modifiers CLASS_TK ^modified_class_name
      //     identifier ...: the state under modifiers
      token->class_declared = name_class(token->token.id_text, state_top[-2]);
      break;
    case mark::class_name:
      // class_declaration: CLASS_TK ^class_name identifier ...: the state
      //     under CLASS_TK
      token->class_declared = name_class(token->token.id_text, state_top[-1]);
      break;
    case mark::interface_name:
      // interface_declaration: INTERFACE_TK ^interface_name identifier ...
      token->type = begin_interface(token->token.id_text, nullptr);
      break;
    case mark::modified_interface_name:
      // interface_declaration: modifiers INTERFACE_TK
      //     ^modified_interface_name identifier ...
      token->type = begin_interface(token->token.id_text, &top[-1]);
      break;
    case mark::anonymous_body:
      // class_instance_creation_expression: ... CP_TK ^anonymous_body
      //     class_body
      report_anonymous_begin();
      break;
  }
}

void run_java11_mark(java11_grammar::mark which, parse_value* top,
                     parse_value* token,
                     const java11_grammar::state_type* state_top) {
  run_mark(which, top, token, state_top);
}

// The same, with the brace depth at a class's name and an interface's body
// open from its name on.
JDECLS_KEEP_APART void run_java11_mark_placed(
    java11_grammar::mark which, parse_value* top, parse_value* token,
    const java11_grammar::state_type* state_top) {
  using java11_grammar::mark;
  run_mark(which, top, token, state_top);
  switch (which) {
    case mark::modified_class_name:
    case mark::class_name:
      token->class_declared->depth = own().brace_depth;
      break;
    case mark::interface_name:
    case mark::modified_interface_name:
      own().open_bodies.push_back({token->type, own().brace_depth, {0, 0}});
      break;
    default:
      break;
  }
}
