// The actions of the Java 25 grammar (java25/java25.grammar): they carry a
// few facts up the tree and tell the report layer about the declarations
// (report/events.h).
//
// Values.  A name's value is a text: its identifier's for one identifier,
// and for a dotted name one of the actions' own texts (java.lang, or a text
// no identifier equals), so that String and java.lang.String are told from
// every other name without building dotted texts.  A type's value is its
// name's, the text "[String" for String[] and java.lang.String[], or a text
// no identifier equals.  Modifier lists, bracket counts, parameter and
// component lists carry numbers (the grammar's comments say which).
//
// Events.  report_package at the package declaration; report_type_begin
// when a type's header is read (class, enum, record, interface, annotation
// interface; local when declared directly in a block), report_type_end
// once its body is read; report_anonymous_begin and _end around anonymous
// class bodies; report_method once a method's header is read and it is
// known whether a body follows (before the body); report_constructor once
// a constructor's header is read; report_top_level_member when a field or
// method of the top level begins.
#ifndef JDECLS_JAVA25_JAVA25_ACTIONS_H
#define JDECLS_JAVA25_JAVA25_ACTIONS_H

#include <cstdint>

#include "grammars/java25_grammar.h"
#include "lexer/tokens.h"

// A cell of the level-25 parser's value stack.
union java25_value {
  token_value token;
  const char* text;
  int32_t number;
};

// A cell of the class-order parse's value stack (the engine over the
// class-order tables, in a run that names class files): the value, where
// its symbol begins, and what the order actions read of it.
//   token   the index of its first token among those the parse read (the
//           actions know how many types had begun before each token)
//   end     an expression the compiler attributes late (a deferred
//           argument) whose last token is end - 1, or OPEN_END when it
//           goes on to the end of the argument it begins; arguments,
//           class_body and switch_block: one past their last token;
//           created_type and new_class: DIAMOND_END for a diamond
// A token comes with token set and end 0; a symbol without an order
// action keeps its first symbol's, as values do.  Sixteen bytes, which
// move as one: with the types begun and the diamond in cells of their own
// (24 bytes) --list-class-files took 1.2 % more instructions.
struct java25_order_value {
  java25_value value;
  int32_t token;
  int32_t end;
};
constexpr int32_t OPEN_END = INT32_MAX;
constexpr int32_t DIAMOND_END = -1;

// Runs the action `which` of a reduction, as the engine's dispatch does.
// run_java25_action_deeper is the same for the parse that has outgrown its
// fixed stacks: the main loop stays run_java25_action's one caller, and
// keeps it inlined.
void run_java25_action(java25_grammar::action which, java25_value* top,
                       java25_value* result);
void run_java25_action_deeper(java25_grammar::action which, java25_value* top,
                              java25_value* result);

// The same for the class-order parse, whose actions also tell the
// attribution order (report_attribution_order).
void run_java25_order_action(java25_grammar::action which,
                             java25_order_value* top,
                             java25_order_value* result);
void run_java25_order_action_deeper(java25_grammar::action which,
                                    java25_order_value* top,
                                    java25_order_value* result);

// Empties the actions' per-file state (the open types, the method header
// being read, the package name being built).
void clear_java25_actions();

#endif
