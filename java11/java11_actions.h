// The grammar actions of the Java 1.1 grammar.
//
// The actions run as the parser reduces rules; they carry type names,
// dotted names and parameter lists up the tree, gather modifiers, and emit
// the report events (report/events.h).  They never print.
#ifndef JDECLS_JAVA11_JAVA11_ACTIONS_H
#define JDECLS_JAVA11_JAVA11_ACTIONS_H

#include <cstdint>

#include "grammars/java11_grammar.h"
#include "lexer/tokens.h"
#include "report/events.h"

// Made for each method or constructor declarator (its value on the
// parser's value stack).
struct method_signature {
  char* declared_name;
  char* param_types;  // parameter type texts joined by commas; none for ()
};

struct class_name;  // a class's name as it is shifted, with its place

// A cell of the parser's value stack: a token's value as java_lex wrote it,
// or what an action made of it.
union parse_value {
  token_value token;
  method_signature* signature;  // a declarator's
  modifier_set modifiers;       // a modifier list's
  type_event* type;             // an interface's identifier's
  class_name* class_declared;   // a class's identifier's
};

// Runs the action `which` of a reduction.  `top` addresses the value of
// the rule's last symbol: position k of a rule of n symbols is top[k - n],
// and positions 0 and below reach the values under the rule (a class
// header's mid-rule rule reads the class's name and modifiers there).  *result holds $1 on entry (garbage
// for an empty rule) and the rule's value on return.
// run_java11_action_placed is the same for the parse that keeps places:
// each entry has one caller, whose loop takes its own copy of the actions.
void run_java11_action(java11_grammar::action which, parse_value* top,
                       parse_value* result);
void run_java11_action_placed(java11_grammar::action which, parse_value* top,
                              parse_value* result);

// In a parse that keeps places, the token source tells each brace as it
// reads it (java11_brace: `open` for "{"), so that the end of a type's body
// is the place of the "}" that closed it, however many tokens the parser
// read after it before it reduced the declaration.
void java11_brace(bool open);
// The same source tells each token (see_main_name), so that a method
// header knows where its name `main` stands: the last identifier `main`
// that a "(" followed.  java11_forget_main_name starts a parse afresh.
void see_main_name(int raw_kind, const token_value& value);
void java11_forget_main_name();

// Runs the mark `which` just before the shift that passes it.  top
// addresses the value of the symbol before the mark (top[-1] the one before
// it), token the value of the terminal being shifted, which it may
// replace, and state_top the state that the symbol before the mark entered,
// those below it at state_top[-1], state_top[-2]...
// run_java11_mark_placed is the same for the parse that keeps places.
void run_java11_mark(java11_grammar::mark which, parse_value* top,
                     parse_value* token,
                     const java11_grammar::state_type* state_top);
void run_java11_mark_placed(java11_grammar::mark which, parse_value* top,
                            parse_value* token,
                            const java11_grammar::state_type* state_top);

// After each parse: empties the actions' own state (the declarator
// dimensions, the texts being grown), so that the next parse depends on its
// file alone and release_file_memory may reuse the blocks of their texts.
void end_java11_actions();

#endif
