// How the parser's tables are laid out: the contract between jdecls-tables,
// which writes them, and the engine and the tests, which read them.
//
// Symbols.  0 is end of input ("$"), 1 the error token, 2 "$undefined." (any
// code that is no grammar token), then one number per terminal of
// lexer/tokens.h in code order (FIRST_TERMINAL_CODE is FIRST_TERMINAL_SYMBOL),
// then the nonterminals, in the order of their first rule.
//
// Action encoding.  A row entry for state s and terminal symbol t sits in
// slot state_row_base[s] + t with key t.  Its value is positive for a shift
// (the target state; the final state means accept) and negative for a
// reduction (minus the rule number); it is never 0.  A column entry for
// nonterminal N and state s sits in slot nonterminal_column_base[N - first
// nonterminal] + s with key s, and holds the goto target.  A (state, symbol)
// pair whose slot is out of range or holds another key takes the state's
// default reduction (none, 0: a syntax error), or for a nonterminal its
// default state.  A row or column without entries has the base NO_ROW, which
// puts every slot out of range.  No two distinct rows or columns share a
// base, so matching the key alone is enough.  A free slot has key -1.
#ifndef JDECLS_PARSER_TABLE_FORMAT_H
#define JDECLS_PARSER_TABLE_FORMAT_H

#include "lexer/tokens.h"

constexpr int NO_ROW = -32768;  // base of a row or column without entries

constexpr int END_SYMBOL = 0;
constexpr int ERROR_SYMBOL = 1;
constexpr int UNDEFINED_SYMBOL = 2;
constexpr int FIRST_TERMINAL_SYMBOL = 3;

// The symbol of a terminal's token code, FIRST_TERMINAL_CODE and above.
constexpr int terminal_symbol_of_code(int code) {
  return code - FIRST_TERMINAL_CODE + FIRST_TERMINAL_SYMBOL;
}

#endif
