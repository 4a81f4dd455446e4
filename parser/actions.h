// The grammar actions and the report state they keep.
//
// The actions run as the parser reduces rules; they carry type names,
// dotted names and parameter lists up the tree, count modifiers, and print
// the class list or the main class straight into the report output.
#ifndef JDECLS_PARSER_ACTIONS_H
#define JDECLS_PARSER_ACTIONS_H

#include "grammars/java11_grammar.h"
#include "lexer/tokens.h"

// Made for each method declarator (its value on the parser's value stack).
struct method_signature {
  char* declared_name;
  char* param_types;  // parameter type texts joined by commas; none for ()
};

// A cell of the parser's value stack: a token's value as java_lex wrote it,
// or what an action made of it.
union parse_value {
  token_value token;
  method_signature* signature;
};

// Runs the action `which` of a reduction.  `top` addresses the value of
// the rule's last symbol: position k of a rule of n symbols is top[k - n],
// and positions 0 and below reach the values under the rule (the mid-rule
// rules read their class name there).  *result holds $1 on entry (garbage
// for an empty rule) and the rule's value on return.
void run_java11_action(java11_grammar::action which, parse_value* top,
                       parse_value* result);

// Prints the type's name when the class list is asked for, and makes it the
// most recently reported type.
void note_class_declaration(const char* name);
// Prints the most recently reported type for the first main method of a file.
void note_method_declaration(const method_signature* signature);
// Empties the per-file report state after each file: the package, the
// most recently reported type, whether anything was printed, the modifier
// count and the declarator dimensions, so that a file's report depends on
// that file alone.  It also drops every text the actions made, which is
// what lets release_file_memory reuse their blocks.
void clear_file_report();

#endif
