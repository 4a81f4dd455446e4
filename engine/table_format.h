// How a grammar's parser tables are laid out: the contract between
// jdecls-tables, which writes them (one header and one source per grammar,
// in the namespace NAME_grammar), and the engine and the tests, which read
// them through the grammar's table_set.
//
// Symbols.  0 is end of input ("$"), 1 the error token, 2 "$undefined." (any
// raw kind the grammar does not read), then one number per terminal in the
// order of the grammar's %token lines, then the nonterminals, in the order
// of their first rule.  symbol_of_raw_kind maps the scanner's raw kinds to
// terminals as the grammar's %map lines and terminal names say.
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
// Rule numbers follow the grammar file's order and are internal to the
// tables: rule_action says which action, if any, a rule runs.
//
// The unfolded form.  Beside the packed arrays the builder writes the same
// tables with one entry per (state, terminal) and per (state, nonterminal),
// so that a step of the parse is a single load.  Both are stored by
// columns, STATE_COUNT entries each, indexed by the state: the parser holds
// the start of the lookahead's column while it reduces and of a rule's goto
// column while it pops.
//   dense_actions[c * STATE_COUNT + s]  the action of state s on terminal
//                        symbol c as the packed lookup gives it (the column
//                        of "$undefined.", which matches no key, is every
//                        state's default).  After the terminals comes
//                        NO_TOKEN_COLUMN, read while no token is held:
//                        READ_TOKEN for a state that needs one, else the
//                        default reduction (none: SYNTAX_ERROR), like
//                        every other column of a state whose row is
//                        NO_ROW.
//                        A shift of an ordinary terminal into a state that
//                        reads a token before it acts (READ_TOKEN in its
//                        NO_TOKEN_COLUMN entry) is its target itself; any
//                        other shift (into a state without a row, or of end
//                        of input) is SHIFT_WITHOUT_READ + its target,
//                        except that a shift of an ordinary terminal into a
//                        state without a row whose default rule has
//                        symbols is SHIFT_THEN_REDUCE + that rule: the
//                        reduction pops the target, so it is never pushed.  A
//                        shift that passes a marked position of a rule (the
//                        grammar's "^name") is FINAL_STATE + 1 + i instead, i
//                        indexing marked_shifts, which holds its target (in
//                        either of those two forms) and its mark.
//                        A reduction by a plain unit rule (one symbol, no
//                        grammar action) is -(PLAIN_UNIT_REDUCTION + rule)
//                        instead of -rule, in every column.  A syntax
//                        error (the packed lookup's 0) is SYNTAX_ERROR,
//                        so that the loop tells it among the rare shifts
//                        above the ordinary ones, with no test of its own
//                        on every step (1.1 % of the instructions at level
//                        25, 2 % at 1.1).
//   dense_gotos[n * STATE_COUNT + s]  the goto of state s on the
//                        nonterminal n places after the first.
// In both, a target state is replaced by its landing state: when the only
// action of the target is a plain unit reduction (a rule of one symbol
// without a grammar action), reducing it replaces the target by a goto
// from the same state below, with no token read and nothing else changed,
// so the push can go where that chain of gotos ends.
//   rule_records[r]      what a reduction by rule r reads, in one place.
#ifndef JDECLS_ENGINE_TABLE_FORMAT_H
#define JDECLS_ENGINE_TABLE_FORMAT_H

#include <cstdint>

constexpr int NO_ROW = -32768;  // base of a row or column without entries

constexpr int END_SYMBOL = 0;
constexpr int ERROR_SYMBOL = 1;
constexpr int UNDEFINED_SYMBOL = 2;
constexpr int FIRST_TERMINAL_SYMBOL = 3;

constexpr int READ_TOKEN = 32767;  // no state number: a shift of none
// Added to the target of a shift after which the next token is not read
// at once; above every state and marked shift, below READ_TOKEN.
constexpr int SHIFT_WITHOUT_READ = 16384;
// A syntax error in the unfolded actions: no state, above every state and
// marked shift, below SHIFT_WITHOUT_READ.
constexpr int SYNTAX_ERROR = SHIFT_WITHOUT_READ - 1;
// Added to the rule of the reduction that follows a shift at once (above
// every SHIFT_WITHOUT_READ + state, below READ_TOKEN).
constexpr int SHIFT_THEN_REDUCE = 24576;
// Added to the rule number of a reduction by a plain unit rule in the
// unfolded actions, so that the loop tells one from the action alone.
constexpr int PLAIN_UNIT_REDUCTION = 16384;

// The rule of an unfolded reduction (an action below 0).
inline int reduction_rule(int action) {
  return action <= -PLAIN_UNIT_REDUCTION ? -action - PLAIN_UNIT_REDUCTION
                                         : -action;
}

// A plain unit (no action, one symbol) only replaces the top state: its
// value is its symbol's value.
enum rule_kind : uint8_t { RULE_PLAIN, RULE_PLAIN_UNIT, RULE_WITH_ACTION };
struct rule_record {
  uint32_t goto_base;  // (left side minus the first nonterminal) * states
  uint8_t length;
  uint8_t kind;     // a rule_kind
  uint16_t action;  // the grammar's action enumerator; 0: none
};

// The packed lookups of a table set G (a grammar's table_set).

// Finds the entry of key `key` in the packed row or column starting at
// `base`; false when the slot is out of range or belongs to another row or
// column (a base of NO_ROW is always out of range).
template <class G>
inline bool packed_find(int base, int key, int* entry) {
  int slot = base + key;
  if (slot < 0 || slot > G::PACKED_LAST || G::packed_keys[slot] != key)
    return false;
  *entry = G::packed_entries[slot];
  return true;
}

#endif
