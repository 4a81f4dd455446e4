// The LALR(1) tables that drive the parser, built from parser/java.grammar
// by jdecls-tables at build time (the definitions are generated; only this
// declaration is written by hand), and the lookups that read the packed
// form.  parser/table_format.h says how both forms are laid out; the engine
// reads the unfolded one, the tests check it against the packed one.
#ifndef JDECLS_PARSER_TABLES_H
#define JDECLS_PARSER_TABLES_H

#include <cstdint>

#include "lexer/tokens.h"
#include "parser/table_format.h"

constexpr int PACKED_LAST = 3150;   // last slot of the packed arrays
constexpr int FINAL_STATE = 601;    // shifting into it means acceptance
constexpr int STATE_COUNT = 602;
constexpr int FIRST_NONTERMINAL = 110;  // internal number of goal
constexpr int SYMBOL_COUNT = 253;   // also the symbol of codes above 364
constexpr int NONTERMINAL_COUNT = SYMBOL_COUNT - FIRST_NONTERMINAL;
constexpr int RULE_COUNT = 343;     // rules are numbered 1 to RULE_COUNT
constexpr int LARGEST_TOKEN_CODE = LAST_RAW_KIND_CODE;

// The terminal symbol of each raw kind the scanner returns (UNDEFINED_SYMBOL
// for one the grammar does not read), as the grammar's %map lines and
// terminal names say.
struct raw_kind_table {
  uint8_t symbol[LARGEST_TOKEN_CODE + 1];
};
extern const raw_kind_table symbol_of_code;
// The grammar's name of each symbol.
extern const char* const symbol_names[SYMBOL_COUNT];
extern const uint16_t rule_left_side[RULE_COUNT + 1];
extern const uint16_t rule_length[RULE_COUNT + 1];
// Whether a grammar action runs for the rule (a rule ending in "{name}").
extern const bool rule_has_action[RULE_COUNT + 1];
extern const uint16_t state_default_rule[STATE_COUNT];
extern const int16_t state_row_base[STATE_COUNT];
extern const uint16_t nonterminal_default_state[NONTERMINAL_COUNT];
extern const int16_t nonterminal_column_base[NONTERMINAL_COUNT];
extern const int16_t packed_entries[PACKED_LAST + 1];
extern const int16_t packed_keys[PACKED_LAST + 1];

// The unfolded form.
constexpr int UNDEFINED_COLUMN = FIRST_NONTERMINAL;
constexpr int NO_TOKEN_COLUMN = FIRST_NONTERMINAL + 1;
constexpr int ACTION_COLUMNS = FIRST_NONTERMINAL + 2;
static_assert(READ_TOKEN > STATE_COUNT, "READ_TOKEN is no state");
extern const rule_record rule_records[RULE_COUNT + 1];
extern const int16_t dense_actions[ACTION_COLUMNS * STATE_COUNT];
extern const int16_t dense_gotos[NONTERMINAL_COUNT * STATE_COUNT];

// Finds the entry of key `key` in the packed row or column starting at
// `base`; false when the slot is out of range or belongs to another row or
// column (a base of NO_ROW is always out of range).
inline bool packed_find(int base, int key, int* entry) {
  int slot = base + key;
  if (slot < 0 || slot > PACKED_LAST || packed_keys[slot] != key) return false;
  *entry = packed_entries[slot];
  return true;
}

// The action of `state` on terminal `symbol`: > 0 shift (FINAL_STATE:
// accept), < 0 reduce by minus the rule, 0 syntax error.
inline int packed_action(int state, int symbol) {
  int entry;
  if (packed_find(state_row_base[state], symbol, &entry)) return entry;
  return -state_default_rule[state];
}

// The goto of `from_state` on nonterminal FIRST_NONTERMINAL + `nonterminal`.
inline int packed_goto(int from_state, int nonterminal) {
  int target;
  if (packed_find(nonterminal_column_base[nonterminal], from_state, &target))
    return target;
  return nonterminal_default_state[nonterminal];
}

#endif
