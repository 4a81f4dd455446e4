// The LALR(1) tables that drive the parser, built from parser/java.grammar
// by jdecls-tables at build time (the definitions are generated; only this
// declaration is written by hand).
//
// Action encoding.  A row entry for state s and terminal symbol t sits in
// slot state_row_base[s] + t with key t.  Its value is positive for a shift
// (the target state; FINAL_STATE means accept) and negative for a reduction
// (minus the rule number).  A column entry for nonterminal N and state s sits
// in slot nonterminal_column_base[N - FIRST_NONTERMINAL] + s with key s, and
// holds the goto target.  A (state, symbol) pair whose slot is out of range
// or holds another key takes the state's default reduction (none: a syntax
// error), or for a nonterminal its default state.  No two distinct rows or
// columns share a base, so matching the key alone is enough.
#ifndef JDECLS_PARSER_TABLES_H
#define JDECLS_PARSER_TABLES_H

#include <cstdint>

constexpr int NO_ROW = -32768;      // base of a row or column without entries
constexpr int PACKED_LAST = 3150;   // last slot of the packed arrays
constexpr int FINAL_STATE = 601;    // shifting into it means acceptance
constexpr int STATE_COUNT = 602;
constexpr int FIRST_NONTERMINAL = 110;  // internal number of goal
constexpr int SYMBOL_COUNT = 253;   // also the symbol of codes above 364
constexpr int NONTERMINAL_COUNT = SYMBOL_COUNT - FIRST_NONTERMINAL;
constexpr int RULE_COUNT = 343;     // rules are numbered 1 to RULE_COUNT
constexpr int LARGEST_TOKEN_CODE = 364;
constexpr int ERROR_SYMBOL = 1;

extern const uint8_t symbol_of_code[LARGEST_TOKEN_CODE + 1];
extern const uint16_t rule_left_side[RULE_COUNT + 1];
extern const uint16_t rule_length[RULE_COUNT + 1];
extern const uint16_t state_default_rule[STATE_COUNT];
extern const int16_t state_row_base[STATE_COUNT];
extern const uint16_t nonterminal_default_state[NONTERMINAL_COUNT];
extern const int16_t nonterminal_column_base[NONTERMINAL_COUNT];
extern const int16_t packed_entries[PACKED_LAST + 1];
extern const int16_t packed_keys[PACKED_LAST + 1];

#endif
