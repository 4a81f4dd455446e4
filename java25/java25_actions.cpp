// The actions of the Java 25 grammar: each case reads its rule's symbols by
// position and is a call to a named helper or a single assignment.
#include "java25/java25_actions.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/memory.h"
#include "engine/parser_run.h"
#include "java25/java25_parse.h"
#include "java25/java25_run.h"
#include "lexer/scanner.h"
#include "report/events.h"

namespace {

using action = java25_grammar::action;

// ---- Texts of names and types ------------------------------------------------

// java.lang, as a dotted name's value.
const char java_lang_text[] = "java.lang";
// String[] and java.lang.String[] as a type's value.
const char string_array_text[] = "[String";
// Any other dotted name or type: no identifier is empty.
const char other_text[] = "";
// A variable_declarator_id with one bracket pair after the name, or more.
// Any other value means none; it is compared, never read.
const char one_dim_text[] = "[";
const char more_dims_text[] = "[[";

// A name's texts are compared only, and may be identifiers in place
// (java_id_text): they are compared as such.
bool is_string(const char* text) { return java_id_is(text, "String"); }

const char* qualified_name(const char* left, const char* right) {
  if (left == java_lang_text) return is_string(right) ? right : other_text;
  if (left[0] == 'j' && java_id_is(left, "java") && java_id_is(right, "lang"))
    return java_lang_text;
  return other_text;
}

const char* array_type(const char* name, int dims) {
  return dims == 1 && is_string(name) ? string_array_text : other_text;
}

// A parameter of type `type` with `dims` more bracket pairs (after the name
// or as an ellipsis): 1 when it is a String array, else 0.
int32_t parameter(const char* type, int32_t dims);

// The bracket pairs a variable_declarator_id's value tells.
int32_t declarator_dims(const char* value) {
  return value == one_dim_text ? 1 : value == more_dims_text ? 2 : 0;
}

int32_t parameter(const char* type, int32_t dims) {
  return (dims == 0 && type == string_array_text) ||
                 (dims == 1 && is_string(type))
             ? 1
             : 0;
}

// ---- Modifiers -------------------------------------------------------------------

modifier_set keyword_modifier(int32_t kind) {
  switch (kind) {
    case PUBLIC_TK: return modifier_bit(modifier_public);
    case PRIVATE_TK: return modifier_bit(modifier_private);
    case PROTECTED_TK: return modifier_bit(modifier_protected);
    case STATIC_TK: return modifier_bit(modifier_static);
    case FINAL_TK: return modifier_bit(modifier_final);
    case SYNCHRONIZED_TK: return modifier_bit(modifier_synchronized);
    case VOLATILE_TK: return modifier_bit(modifier_volatile);
    case TRANSIENT_TK: return modifier_bit(modifier_transient);
    case NATIVE_TK: return modifier_bit(modifier_native);
    case ABSTRACT_TK: return modifier_bit(modifier_abstract);
    case STRICTFP_TK: return modifier_bit(modifier_strictfp);
    case DEFAULT_TK: return modifier_bit(modifier_default);
    default: return 0;
  }
}

// ---- Per-file state ------------------------------------------------------------
// The types whose bodies are open, the package name being read, and the
// method header waiting to be told whether a body follows
// (engine/parser_run.h).
actions_state& state() { return java25_of_run().actions; }

// The header's action runs once the header is read; the filter kept the
// place of the name, when it keeps places.
source_place type_name_place() {
  java_token_place place = parse25_type_name_place();
  return {place.line, place.column};
}

// The same record goes to the type's begin and end.
void begin_type(type_kind kind, const char* name, int32_t modifiers,
                bool has_modifiers, bool local, int components) {
  auto* type = static_cast<type_event*>(alloc_kept(sizeof(type_event)));
  *type = type_event{};
  type->kind = kind;
  type->name = name;
  type->place = type_name_place();
  type->modifiers = static_cast<modifier_set>(modifiers);
  type->has_modifiers = has_modifiers;
  type->local = local;
  type->record_components = components;
  state().open_types.push_back(type);
  size_t depth = parse25_brace_depth();
  state().open_depths.push_back(depth);
  if (report_wants_places()) parse25_watch_closes(depth, 1);
  report_type_begin(*type);
}

// The body's "}" brought the braces back to the header's depth; the
// parser may have read a token more before it reduced the declaration,
// but no other "}" to that depth.  A "}" to that depth before the name is
// an earlier body's: this one's braces did not match (the parse's error
// recovery ends it).
void end_type() {
  if (state().open_types.empty()) return;
  type_event* type = state().open_types.back();
  state().open_types.pop_back();
  size_t depth = state().open_depths.back();
  state().open_depths.pop_back();
  if (report_wants_places()) {
    java_token_place place = parse25_closed_at(depth);
    parse25_watch_closes(depth, -1);
    if (place.line > type->place.line ||
        (place.line == type->place.line && place.column > type->place.column))
      type->end = {place.line, place.column};
  }
  report_type_end(*type);
}

// A method header of `parameters` (twice the count, plus one for a single
// String array), waiting for its body or semicolon.
void method_header(int32_t modifiers, const char* name, bool is_void,
                   int32_t parameters) {
  method_event& m = state().pending_method;
  m = method_event{};
  m.name = name;
  m.result_type = is_void ? nullptr : other_text;
  m.modifiers = static_cast<modifier_set>(modifiers);
  m.has_modifiers = modifiers != 0;
  m.parameter_count = parameters >> 1;
  m.one_string_array = (parameters & 1) != 0;
  if (name[0] == 'm') {  // only main's place is read
    java_token_place place = parse25_main_name_place();
    m.place = {place.line, place.column};
  }
}

void method_known(bool has_body) {
  state().pending_method.has_body = has_body;
  report_method(state().pending_method);
}

void constructor(int32_t modifiers, const char* name, int32_t parameters,
                 bool compact) {
  constructor_event c{};
  c.name = name;
  c.modifiers = static_cast<modifier_set>(modifiers);
  c.has_modifiers = modifiers != 0;
  c.parameter_count = parameters >> 1;
  c.compact = compact;
  report_constructor(c);
}

void append_name_part(const char* part) {
  state().package_name.append(part, strlen(part));
}

const char* package_declaration() {
  size_t length = state().package_name.size();
  char* text = static_cast<char*>(alloc_kept(length + 1));
  memcpy(text, state().package_name.data(), length);
  text[length] = '\0';
  return text;
}


// ---- The attribution order (the class-order parse) ----------------------
// The compiler attributes a call's arguments that are not deferred first,
// then its receiver, then the deferred ones (lambdas, method references,
// parenthesised, conditional and switch expressions, calls without type
// arguments, diamond creations); an instance creation's enclosing
// expression first, then the arguments that are not deferred, then its
// class body unless it is a diamond, then the deferred ones, then the body
// of a diamond.  The arguments of the lists being read wait on a stack,
// each list's together on top, until its call is reduced.
order_state& order() { return java25_of_run().order; }

java25_value& cell(java25_value& v) { return v; }
java25_value& cell(java25_order_value& v) { return v.value; }

void note_types_begun() {
  int32_t tokens = parser_of_run()->tokens_read;
  for (size_t begun = report_types_begun(); order().begun_at.count < begun;)
    order().begun_at.push_back(tokens);
}

// The types begun so far, and before the first token of `v`.
int32_t types_begun() { return static_cast<int32_t>(order().begun_at.count); }
int32_t types_before(const java25_order_value& v) {
  const int32_t* begun = order().begun_at.data();
  return static_cast<int32_t>(
      std::upper_bound(begun, begun + order().begun_at.count, v.token) - begun);
}
// Whether no type has begun since the first token of `v`.
bool none_begun_since(const java25_order_value& v) {
  size_t count = order().begun_at.count;
  return count == 0 || order().begun_at[count - 1] <= v.token;
}

bool list_open(int32_t list) {
  return order().arguments.count > 0 && order().arguments.back().list == list &&
         order().arguments.back().token >= 0;
}

void push_argument(int32_t list, const java25_order_value& argument) {
  order().arguments.push_back(
      {list, argument.token, types_before(argument), argument.end, false});
}

// The last argument ends before the token `next` (a comma or ")").
void settle_last(int32_t next) {
  argument_record& last = order().arguments.back();
  last.deferred = last.end == next || last.end == OPEN_END;
}

// A list has records only once a type has begun in it (most lists never
// have one, and their records took 2 % of the instructions of a run that
// names class files): until then it is closed, and an argument without a
// type has an empty block, which its neighbours' entries bound as well.
// The list opens at the first argument in which a type has begun, with a
// record for what precedes that argument (the first argument, or all
// those before it, which then began no type).

// argument_list: argument_list , expression
void next_argument(const java25_order_value* top) {
  int32_t list = top[-2].token;
  if (!list_open(list)) {
    if (none_begun_since(top[-2])) return;
    push_argument(list, top[-2]);
  }
  settle_last(top[-1].token);
  push_argument(list, top[0]);
}

// ( argument_list ): the list's records complete.  A list still closed
// here has one argument (after the last one's reduction by next_argument
// no type can begin before the ")"), or began no type.
void close_arguments(const java25_order_value& list,
                     const java25_order_value& close) {
  if (!list_open(list.token)) {
    if (none_begun_since(list)) return;
    push_argument(list.token, list);
  }
  settle_last(close.token);
}

void add_block(int32_t first, int32_t end) {
  if (first < end) order().blocks.push_back({first, end});
}

// Tells the order of a list's arguments (its records on top, ending in
// the types begun before args_end), of what comes before them (from
// `receiver`; an instance creation's enclosing expression when
// receiver_first) and of a class body (from args_end up to body_end, -1:
// none), and pops the records.
void tell_order(int32_t list, int32_t receiver, int32_t args_end,
                bool receiver_first, int32_t body_end, bool body_last) {
  size_t top = order().arguments.count;
  size_t first = top;
  while (first > 0 && order().arguments[first - 1].list == list &&
         order().arguments[first - 1].token >= 0)
    --first;
  if (first == top) return;
  const argument_record* a = &order().arguments[first];
  if (receiver == OPEN_END) receiver = a[0].entry;
  int32_t span_end = body_end >= 0 ? body_end : args_end;
  if (receiver == span_end) {
    order().arguments.count = first;  // no type begun in it
    return;
  }
  size_t count = top - first;
  auto argument_end = [&](size_t i) {
    return i + 1 < count ? a[i + 1].entry : args_end;
  };
  order().blocks.clear();
  if (receiver_first) add_block(receiver, a[0].entry);
  for (size_t i = 0; i < count; ++i)
    if (!a[i].deferred) add_block(a[i].entry, argument_end(i));
  if (!receiver_first) add_block(receiver, a[0].entry);
  if (body_end >= 0 && !body_last) add_block(args_end, body_end);
  for (size_t i = 0; i < count; ++i)
    if (a[i].deferred) add_block(a[i].entry, argument_end(i));
  if (body_end >= 0 && body_last) add_block(args_end, body_end);
  order().arguments.count = first;
  for (size_t i = 1; i < order().blocks.count; ++i)
    if (order().blocks[i].first < order().blocks[i - 1].first) {
      report_attribution_order(order().blocks.data(), order().blocks.count);
      return;
    }
}

// A call's list, closed by `close`, the receiver from `receiver`
// (OPEN_END: none).
void call(const java25_order_value& receiver, const java25_order_value& list,
          const java25_order_value& close) {
  close_arguments(list, close);
  if (!list_open(list.token)) return;
  int32_t from = receiver.token == OPEN_END ? OPEN_END : types_before(receiver);
  tell_order(list.token, from, types_begun(), false, -1, false);
}
const java25_order_value no_receiver = {{}, OPEN_END, 0};

// arguments: ( argument_list ): its records end with the types begun so
// far; its end is its ")".
void end_arguments(const java25_order_value* top, java25_order_value* result) {
  close_arguments(top[-1], top[0]);
  if (list_open(top[-1].token))
    order().arguments.push_back({top[-1].token, -1, types_begun(), 0, false});
  result->end = top[0].token + 1;
}

// The user of `arguments`: the records of its list, if it has any; what
// comes before them from `receiver` (OPEN_END: nothing).
void use_arguments(const java25_order_value& arguments, int32_t receiver,
                   bool receiver_first, bool body, bool body_last) {
  int32_t list = arguments.token + 1;
  if (order().arguments.count == 0) return;
  const argument_record end = order().arguments.back();
  if (end.list != list || end.token >= 0) return;
  --order().arguments.count;
  tell_order(list, receiver, end.entry, receiver_first,
             body ? types_begun() : -1, body_last);
}

// The order actions of the class-order tables.
void run_order(action which, java25_order_value* top,
               java25_order_value* result) {
  switch (which) {
    case action::end_at_last:
      result->end = top[0].token + 1;
      break;
    case action::deferred_to_last:  // ( expression )
    case action::call_without_arguments:
      result->end = top[0].token + 1;
      break;
    case action::open_deferred:
      result->end = OPEN_END;
      break;
    case action::switch_expression:
      result->end = top[0].end;
      break;
    case action::diamond:
      result->end = DIAMOND_END;
      break;
    case action::new_class:
      result->end = top[0].end == DIAMOND_END ? DIAMOND_END : 0;
      break;
    case action::next_argument:
      next_argument(top);
      break;
    case action::arguments_end:
      end_arguments(top, result);
      break;
    case action::call:  // primary . identifier ( argument_list )
      call(top[-5], top[-1], top[0]);
      result->end = top[0].token + 1;
      break;
    case action::name_call:
      call(no_receiver, top[-1], top[0]);
      result->end = top[0].token + 1;
      break;
    case action::typed_call:  // primary . type_arguments identifier ( ... )
      call(top[-6], top[-1], top[0]);
      result->end = 0;
      break;
    case action::typed_name_call:
      call(no_receiver, top[-1], top[0]);
      result->end = 0;
      break;
    case action::constructor_call:  // ... arguments ;
      use_arguments(top[-1], OPEN_END, false, false, false);
      break;
    case action::outer_super_call:  // primary . super arguments ;
      use_arguments(top[-1], types_before(top[-4]), false, false, false);
      break;
    case action::typed_outer_super_call:
      use_arguments(top[-1], types_before(top[-5]), false, false, false);
      break;
    case action::creation: {  // new_class arguments
      bool diamond = top[-1].end == DIAMOND_END;
      use_arguments(top[0], types_before(top[-1]), true, false, false);
      result->end = diamond ? top[0].end : 0;
      break;
    }
    case action::anonymous_creation: {  // new_class arguments @ class_body
      report_anonymous_end();
      bool diamond = top[-3].end == DIAMOND_END;
      use_arguments(top[-2], types_before(top[-3]), true, true, diamond);
      result->end = diamond ? top[0].end : 0;
      break;
    }
    case action::enum_constant_arguments:  // name arguments
      use_arguments(top[0], types_before(top[-1]), true, false, false);
      break;
    case action::enum_constant_arguments_body:  // name arguments @ class_body
      report_anonymous_end();
      use_arguments(top[-2], types_before(top[-3]), true, true, false);
      break;
    default:
      break;
  }
}

}  // namespace

void clear_java25_actions() {
  order().arguments.clear();
  order().begun_at.clear();
  parser_of_run()->tokens_read = 0;
  state().open_types.clear();
  state().open_depths.clear();
  state().package_name.clear();
  state().pending_method = method_event{};
}

// $k of a rule with n symbols is top[k - n]; a mid-rule action reads the
// symbols before it at top[0], top[-1], ...
#define T(i) cell(top[i])
#define S(k, n) T((k) - (n))

namespace {

// The one copy of the dispatch that each entry below takes in.
template <class V>
[[gnu::always_inline]] inline void dispatch(action which, V* top, V* result) {
  constexpr bool ORDER = std::is_same<V, java25_order_value>::value;
  java25_value& R = cell(*result);
  switch (which) {
    case action::none:
      break;

    // Names and types.
    case action::package_name_first:  // package_name: identifier
      state().package_name.clear();
      append_name_part(java_id_text(S(1, 1).token.id_text));
      break;
    case action::package_name_part:  // package_name: package_name . identifier
      state().package_name.push_back('.');
      append_name_part(java_id_text(S(3, 3).token.id_text));
      break;
    case action::package_declaration:  // modifiers_opt package name ;
      report_package(package_declaration());
      break;
    case action::qualified_name:  // name: name . identifier
      R.text = qualified_name(S(1, 3).text, S(3, 3).token.id_text);
      break;
    case action::annotated_qualified_name:  // name . annotations identifier
      R.text = qualified_name(S(1, 4).text, S(4, 4).token.id_text);
      break;
    case action::primitive_type:
    case action::other_type:
      R.text = other_text;
      break;
    case action::array_type:  // array_type: name dims, or annotated
      R.text = array_type(S(1, 2).text, S(2, 2).number);
      break;
    case action::one_dim:
      R.number = 1;
      break;
    case action::more_dims:  // dims: dims [annotations] [ ], $1 in *result
      R.number += 1;
      break;
    case action::declarator_dims:  // variable_declarator_id: identifier dims
      R.text = S(2, 2).number == 1 ? one_dim_text : more_dims_text;
      break;

    // Modifiers.
    case action::no_modifiers:
      R.number = 0;
      break;
    case action::more_keyword_modifier:  // modifiers: modifiers KEYWORD
      R.number |=
          static_cast<int32_t>(keyword_modifier(S(2, 2).token.keyword_kind));
      break;
    case action::more_sealed_modifier:
      R.number |= static_cast<int32_t>(modifier_bit(modifier_sealed));
      break;
    case action::more_non_sealed_modifier:
      R.number |= static_cast<int32_t>(modifier_bit(modifier_non_sealed));
      break;
    case action::keyword_modifier:
      R.number =
          static_cast<int32_t>(keyword_modifier(S(1, 1).token.keyword_kind));
      break;
    case action::sealed_modifier:
      R.number = static_cast<int32_t>(modifier_bit(modifier_sealed));
      break;
    case action::non_sealed_modifier:
      R.number = static_cast<int32_t>(modifier_bit(modifier_non_sealed));
      break;
    case action::annotation_modifier:
      R.number = 0;
      break;

    // Type declarations: the mid-rule actions stand right before the body.
    case action::class_header:  // modifiers_opt class id tp super ifs permits
      begin_type(type_kind::class_type, java_id_text(T(-4).token.id_text), T(-6).number,
                 T(-6).number != 0, false, 0);
      if constexpr (ORDER) note_types_begun();
      break;
    case action::local_class_header:
      begin_type(type_kind::class_type, java_id_text(T(-4).token.id_text), T(-6).number,
                 T(-6).number != 0, true, 0);
      if constexpr (ORDER) note_types_begun();
      break;
    case action::enum_header:  // modifiers_opt enum id ifs
      begin_type(type_kind::enum_type, java_id_text(T(-1).token.id_text), T(-3).number,
                 T(-3).number != 0, false, 0);
      if constexpr (ORDER) note_types_begun();
      break;
    case action::local_enum_header:
      begin_type(type_kind::enum_type, java_id_text(T(-1).token.id_text), T(-3).number,
                 T(-3).number != 0, true, 0);
      if constexpr (ORDER) note_types_begun();
      break;
    case action::record_header:  // modifiers_opt record id tp ( comps ) ifs
      begin_type(type_kind::record_type, java_id_text(T(-5).token.id_text), T(-7).number,
                 T(-7).number != 0, false, T(-2).number);
      if constexpr (ORDER) note_types_begun();
      break;
    case action::local_record_header:
      begin_type(type_kind::record_type, java_id_text(T(-5).token.id_text), T(-7).number,
                 T(-7).number != 0, true, T(-2).number);
      if constexpr (ORDER) note_types_begun();
      break;
    case action::interface_header:  // modifiers_opt interface id tp ext permits
      begin_type(type_kind::interface_type, java_id_text(T(-3).token.id_text),
                 T(-5).number, T(-5).number != 0, false, 0);
      if constexpr (ORDER) note_types_begun();
      break;
    case action::local_interface_header:
      begin_type(type_kind::interface_type, java_id_text(T(-3).token.id_text),
                 T(-5).number, T(-5).number != 0, true, 0);
      if constexpr (ORDER) note_types_begun();
      break;
    case action::annotation_header:  // [modifiers] @ interface id
      begin_type(type_kind::annotation_type, java_id_text(T(0).token.id_text), 0, false,
                 false, 0);
      if constexpr (ORDER) note_types_begun();
      break;
    case action::type_end:
      end_type();
      break;
    case action::anonymous_begin:
      report_anonymous_begin();
      if constexpr (ORDER) note_types_begun();
      break;
    case action::anonymous_end:
      report_anonymous_end();
      break;
    case action::case_label:
      report_case_label();
      break;
    case action::assert_statement:
      report_assert();
      break;
    case action::no_components:
      R.number = 0;
      break;
    case action::first_component:
      R.number = 1;
      break;
    case action::next_component:
      R.number = S(1, 3).number + 1;
      break;

    // Parameters: a list's value is twice the count, plus one for a
    // single String array.
    case action::no_parameters:
      R.number = 0;
      break;
    case action::after_receiver:  // receiver , formal_parameter_list
      R.number = S(3, 3).number;
      break;
    case action::first_parameter:
      R.number = 2 + S(1, 1).number;
      break;
    case action::next_parameter:
      R.number = (S(1, 3).number & ~1) + 2;
      break;
    case action::parameter:  // type variable_declarator_id
      R.number = parameter(S(1, 2).text, declarator_dims(S(2, 2).text));
      break;
    case action::modified_parameter:  // modifiers type variable_declarator_id
      R.number = parameter(S(2, 3).text, declarator_dims(S(3, 3).text));
      break;
    case action::variable_arity_parameter:  // type ... variable_declarator_id
      R.number = parameter(S(1, 3).text, declarator_dims(S(3, 3).text) + 1);
      break;
    case action::modified_variable_arity_parameter:
      R.number = parameter(S(2, 4).text, declarator_dims(S(4, 4).text) + 1);
      break;
    case action::annotated_variable_arity_parameter:  // name annotations ... id
      R.number = parameter(S(1, 4).text, declarator_dims(S(4, 4).text) + 1);
      break;
    case action::modified_annotated_variable_arity_parameter:
      R.number = parameter(S(2, 5).text, declarator_dims(S(5, 5).text) + 1);
      break;
    case action::other_parameter:
      R.number = 0;
      break;

    // Methods and constructors.
    case action::method_header:  // mods type id ( params ) suffix
      method_header(S(1, 7).number, java_id_text(S(3, 7).token.id_text), false,
                    S(5, 7).number);
      break;
    case action::void_method_header:
      method_header(S(1, 7).number, java_id_text(S(3, 7).token.id_text), true,
                    S(5, 7).number);
      break;
    case action::generic_method_header:  // mods tparams type id ( params ) ...
      method_header(S(1, 8).number, java_id_text(S(4, 8).token.id_text), false,
                    S(6, 8).number);
      break;
    case action::generic_void_method_header:
      method_header(S(1, 8).number, java_id_text(S(4, 8).token.id_text), true,
                    S(6, 8).number);
      break;
    case action::method_body:
      method_known(true);
      break;
    case action::bodiless_method:
      method_known(false);
      break;
    case action::constructor_header:  // mods id ( params ) throws
      constructor(S(1, 6).number, java_id_text(S(2, 6).token.id_text), S(4, 6).number,
                  false);
      break;
    case action::generic_constructor_header:  // mods tparams id ( params ) ...
      constructor(S(1, 7).number, java_id_text(S(3, 7).token.id_text), S(5, 7).number,
                  false);
      break;
    case action::compact_constructor:  // mods id block
      constructor(S(1, 3).number, java_id_text(S(2, 3).token.id_text), 0, true);
      break;
    case action::top_level_member:  // top_member_type: type, or void
      report_top_level_member();
      if constexpr (ORDER) note_types_begun();
      break;
    case action::module_declaration:
      report_module();
      break;
    default:  // the class-order actions
      if constexpr (ORDER) run_order(which, top, result);
      break;
  }
}

}  // namespace

void run_java25_action(action which, java25_value* top, java25_value* result) {
  dispatch(which, top, result);
}

// GCC would fold the two identical entries into one, whose two callers
// would then keep neither inlined.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::no_icf]]
#endif
void run_java25_action_deeper(action which, java25_value* top,
                              java25_value* result) {
  dispatch(which, top, result);
}

void run_java25_order_action(action which, java25_order_value* top,
                             java25_order_value* result) {
  dispatch(which, top, result);
}

#if defined(__GNUC__) && !defined(__clang__)
[[gnu::no_icf]]
#endif
void run_java25_order_action_deeper(action which, java25_order_value* top,
                                    java25_order_value* result) {
  dispatch(which, top, result);
}
