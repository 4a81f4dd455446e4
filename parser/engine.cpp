// The LALR(1) parse loop over the packed tables of parser/tables.h.
//
// Stacks: states[0..top] and values[0..top] pair up, values[i] being the
// value of the symbol whose shift or reduction entered states[i] (values[0]
// has no meaning).  They start in parse_source's frame with
// PARSE_STACK_INITIAL entries and double on the heap up to
// PARSE_STACK_LIMIT; the storage never outlives the call.  The current state
// is always states[top].
//
// The loop reads tables unfolded from the packed ones (see unfold_tables);
// every shortcut they allow (landing past action-less unit reductions, the
// cache of unit chains) leaves the stack depth, the values, the actions run
// and the tokens read exactly as reducing one rule at a time would.
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "driver/memory.h"
#include "lexer/scanner.h"
#include "parser/actions.h"
#include "parser/parse.h"
#include "parser/tables.h"

namespace {

constexpr int PARSE_STACK_INITIAL = 200;
constexpr int PARSE_STACK_LIMIT = 10000;
constexpr int NO_LOOKAHEAD = -2;

// Internal symbol of a token code: 0 for end of input, SYMBOL_COUNT (which
// matches no key) for codes beyond the table.
inline int symbol_of(int code) {
  if (code <= 0) return 0;
  if (code > LARGEST_TOKEN_CODE) return SYMBOL_COUNT;
  return symbol_of_code[code];
}

// The packed tables unfolded into one entry per (state, terminal) and per
// (state, nonterminal), built from them by the lookups above the first time
// a file is parsed: a step of the parse is then a single load.  Symbol
// SYMBOL_COUNT, which no key matches, has a column of its own.
// Action rows are padded to a power of two so that indexing is a shift.
constexpr int ACTION_ROW = 128;
static_assert(FIRST_NONTERMINAL + 1 <= ACTION_ROW,
              "an unfolded row holds every terminal and the extra column");
int16_t dense_actions[STATE_COUNT][ACTION_ROW];
int16_t dense_gotos[STATE_COUNT][NONTERMINAL_COUNT];
// For a state whose row is NO_ROW, minus its default rule (the action taken
// without a token); ROW_ACTIONS for a state that reads one.
constexpr int16_t ROW_ACTIONS = 1;
int16_t state_fixed_action[STATE_COUNT];
// The dense_actions column of each token code from 1 to 364.
uint8_t code_column[LARGEST_TOKEN_CODE + 1];
bool dense_ready;

// Terminal symbols index dense_actions directly; SYMBOL_COUNT folds onto
// the extra column.
inline int action_column(int symbol) {
  return symbol < FIRST_NONTERMINAL ? symbol : FIRST_NONTERMINAL;
}

// What a reduction by each rule involves.  A plain unit (no action, one
// symbol) only replaces the top state: its value is its symbol's value.
enum : uint8_t { RULE_PLAIN, RULE_PLAIN_UNIT, RULE_WITH_ACTION };
// Everything a reduction reads about its rule, in one place.
struct rule_info {
  uint8_t length;
  uint8_t kind;
  uint8_t goto_column;  // left side minus FIRST_NONTERMINAL
};
rule_info rules[RULE_COUNT + 1];

inline bool is_plain_unit(int rule) { return rules[rule].kind == RULE_PLAIN_UNIT; }

// The state a push of some symbol onto `below` really lands in: when the
// pushed state's only action is a plain unit reduction, reducing it
// replaces it by a goto from `below` again, with no token read and nothing
// else changed, so the tables can point past such states directly.
int landing_state(int below, int state) {
  for (;;) {
    int fixed = state_fixed_action[state];
    if (fixed == ROW_ACTIONS || fixed == 0 || !is_plain_unit(-fixed)) return state;
    state = packed_goto(below, rules[-fixed].goto_column);
  }
}

void unfold_tables() {
  for (int rule = 1; rule <= RULE_COUNT; ++rule) {
    rules[rule].kind = rule_has_action[rule] ? RULE_WITH_ACTION
                       : rule_length[rule] == 1     ? RULE_PLAIN_UNIT
                                                    : RULE_PLAIN;
    rules[rule].length = static_cast<uint8_t>(rule_length[rule]);
    rules[rule].goto_column =
        static_cast<uint8_t>(rule_left_side[rule] - FIRST_NONTERMINAL);
  }
  for (int code = 1; code <= LARGEST_TOKEN_CODE; ++code)
    code_column[code] = static_cast<uint8_t>(action_column(symbol_of(code)));
  for (int state = 0; state < STATE_COUNT; ++state) {
    state_fixed_action[state] =
        state_row_base[state] == NO_ROW
            ? static_cast<int16_t>(-state_default_rule[state])
            : ROW_ACTIONS;
  }
  // The rows and columns, with every push pointed at its landing state.
  for (int state = 0; state < STATE_COUNT; ++state) {
    for (int column = 0; column <= FIRST_NONTERMINAL; ++column) {
      int action = packed_action(state, column < FIRST_NONTERMINAL ? column
                                                                     : SYMBOL_COUNT);
      if (action > 0 && action != FINAL_STATE)
        action = landing_state(state, action);
      dense_actions[state][column] = static_cast<int16_t>(action);
    }
    for (int n = 0; n < NONTERMINAL_COUNT; ++n)
      dense_gotos[state][n] =
          static_cast<int16_t>(landing_state(state, packed_goto(state, n)));
  }
  dense_ready = true;
}
// Worker threads parse side by side, so the tables are unfolded before any
// thread can start: when the process starts.
const bool unfolded_at_start = (unfold_tables(), true);

inline int state_action(int state, int column) {
  return dense_actions[state][column];
}

// The dense_actions column of a code java_lex returned.
inline int lookahead_column(int code) {
  if (code <= 0) return 0;
  if (code > LARGEST_TOKEN_CODE) return FIRST_NONTERMINAL;
  return code_column[code];
}

inline int goto_state(int from_state, int rule) {
  return dense_gotos[from_state][rules[rule].goto_column];
}

// Chains of unit reductions.  Reducing a plain rule of length 1 replaces
// the top state by goto(below, left side) and touches nothing else, so a
// whole chain of them (an identifier becoming an expression takes some
// twenty) depends only on the state below, the top state and the
// lookahead, and ends in the same state however often it is walked.  The
// cache remembers where each chain ends; the stack depth, the values, the
// actions run and the tokens read are exactly those of reducing step by step.
struct chain_entry {
  uint32_t key;  // 0: empty (no chain starts in state 0 with state 0 below)
  int16_t end_state;
};
constexpr int CHAIN_CACHE_SIZE = 4096;
thread_local chain_entry chain_cache[CHAIN_CACHE_SIZE];

// The state in which the chain of plain unit reductions starting with
// `rule` in `state` (with `below` under it) ends, on lookahead `symbol`.
int chain_end(int below, int state, int symbol, int rule) {
  static_assert(STATE_COUNT <= 1 << 10 && SYMBOL_COUNT < 1 << 9,
                "chain keys pack two states and a symbol into 29 bits");
  uint32_t key = (static_cast<uint32_t>(below) << 19) |
                 (static_cast<uint32_t>(state) << 9) |
                 static_cast<uint32_t>(symbol);  // a dense_actions column
  // Multiplying by 2^32 divided by the golden ratio and keeping the top 12
  // bits spreads keys that differ in a few low bits (neighbouring states
  // and symbols) over the whole cache.
  static_assert(CHAIN_CACHE_SIZE == 1 << 12, "the index keeps 12 bits");
  chain_entry& entry = chain_cache[(key * 2654435761u) >> 20];
  if (entry.key == key) return entry.end_state;
  for (;;) {
    state = goto_state(below, rule);
    int action = state_action(state, symbol);
    if (action >= 0 || !is_plain_unit(-action)) break;
    rule = -action;
  }
  entry.key = key;
  entry.end_state = static_cast<int16_t>(state);
  return state;
}

// Where the two stacks live: in parse_source's frame at first, on the heap
// once a parse nests deeper.
struct parse_stacks {
  int16_t* states;
  token_value* values;
  int capacity;
};

// Doubles the stacks (to no more than the limit), keeping entries 0..top.
// Returns false at the limit.
bool grow_stacks(parse_stacks* s, int top, int16_t* initial_states) {
  if (s->capacity >= PARSE_STACK_LIMIT) return false;
  int capacity = s->capacity * 2 > PARSE_STACK_LIMIT ? PARSE_STACK_LIMIT
                                                       : s->capacity * 2;
  auto* states = static_cast<int16_t*>(alloc_checked(capacity * sizeof(int16_t)));
  auto* values =
      static_cast<token_value*>(alloc_checked(capacity * sizeof(token_value)));
  memcpy(states, s->states, (top + 1) * sizeof(int16_t));
  memcpy(values, s->values, (top + 1) * sizeof(token_value));
  if (s->states != initial_states) {
    free(s->states);
    free(s->values);
  }
  s->states = states;
  s->values = values;
  s->capacity = capacity;
  return true;
}

// Error recovery: the index of the nearest state, from the top down, with an
// action on the error token, and that action (0: none at all, top 0).
struct error_state {
  int top;
  int action;
};
error_state find_error_state(const int16_t* states, int top) {
  for (; top >= 0; --top) {
    int entry;
    if (packed_find(state_row_base[states[top]], ERROR_SYMBOL, &entry))
      return {top, entry};
  }
  return {0, 0};
}

}  // namespace

int parse_source() {
  if (!dense_ready) unfold_tables();
  int16_t initial_states[PARSE_STACK_INITIAL];
  token_value initial_values[PARSE_STACK_INITIAL];
  parse_stacks s = {initial_states, initial_values, PARSE_STACK_INITIAL};
  // The hot state lives in locals so that it stays in registers across the
  // calls into the scanner: the two stack tops as pointers, the current
  // state (always *state_top), and the lookahead as its dense_actions
  // column, NO_LOOKAHEAD when none is held (0 is end of input, which is
  // never consumed).
  int16_t* state_top = s.states;
  token_value* value_top = s.values;
  int16_t* state_limit = s.states + s.capacity - 1;  // a push here is full
  int state = 0;
  *state_top = 0;

  int lookahead = NO_LOOKAHEAD;
  token_value lookahead_value;
  memset(&lookahead_value, 0, sizeof lookahead_value);
  int recovery_count = 0;
  int result;

  for (;;) {
    // Choose the action: > 0 shift (FINAL_STATE: accept), < 0 reduce, 0
    // syntax error.  A row of NO_ROW has only its default reduction and is
    // taken without reading a token.
    int action = state_fixed_action[state];
    if (action == ROW_ACTIONS) {
      if (lookahead == NO_LOOKAHEAD)
        lookahead = lookahead_column(java_lex(&lookahead_value));
      action = state_action(state, lookahead);
      if (action < 0 && is_plain_unit(-action)) {
        state = chain_end(state_top[-1], state, lookahead, -action);
        *state_top = static_cast<int16_t>(state);
        continue;
      }
    } else if (is_plain_unit(-action)) {
      // Nothing but the top state changes, and no token is involved.
      state = goto_state(state_top[-1], -action);
      *state_top = static_cast<int16_t>(state);
      continue;
    }

    // A syntax error: recover through the error token, which yields a
    // reduction, a shift of the error token, acceptance, or giving up.
    // Marked unlikely so that the compiler keeps it off the path of the
    // ordinary steps, which it otherwise lays out around it.
    bool error_token = false;
    if (__builtin_expect(action == 0, 0)) {
      if (recovery_count == 0) syntax_complaint("parse error");
      if (recovery_count == 3) {
        // No token was shifted since the last recovery began: drop the
        // offending token so that recovery cannot loop on it.
        if (lookahead == 0) {
          result = 1;
          break;
        }
        lookahead = NO_LOOKAHEAD;
      }
      recovery_count = 3;
      error_state found =
          find_error_state(s.states, static_cast<int>(state_top - s.states));
      state_top = s.states + found.top;
      value_top = s.values + found.top;
      action = found.action;
      if (action == 0) {
        result = 1;
        break;
      }
      error_token = true;
    }

    if (action < 0) {
      int rule = -action;
      assert(rule >= 1 && rule <= RULE_COUNT);
      const rule_info info = rules[rule];
      int length = info.length;
      // Without an action the rule's value is its $1, which already sits
      // where the left side's value goes (an empty rule's value has no
      // meaning and is never read).
      if (info.kind == RULE_WITH_ACTION) {
        token_value reduction_value =
            length > 0 ? value_top[1 - length] : token_value{};  // $1
        run_grammar_action(rule, value_top, &reduction_value);
        value_top[1 - length] = reduction_value;
      }
      state_top -= length;
      value_top -= length;
      state = dense_gotos[*state_top][info.goto_column];  // goto_state, info at hand
    } else if (action == FINAL_STATE) {
      result = 0;
      break;
    } else {
      // A shift of the lookahead, or of the error token, which takes the
      // lookahead's value and leaves the lookahead to be read next.
      value_top[1] = lookahead_value;
      if (!error_token) {
        if (lookahead != 0) lookahead = NO_LOOKAHEAD;
        if (recovery_count > 0) --recovery_count;
      }
      state = action;
    }

    // Push the state entered; the stacks grow when they become full.
    *++state_top = static_cast<int16_t>(state);
    ++value_top;
    if (state_top == state_limit) {
      int top = static_cast<int>(state_top - s.states);
      if (!grow_stacks(&s, top, initial_states)) {
        syntax_complaint("parser stack overflow");
        result = 2;
        break;
      }
      state_top = s.states + top;
      value_top = s.values + top;
      state_limit = s.states + s.capacity - 1;
    }
  }
  if (s.states != initial_states) {
    free(s.states);
    free(s.values);
  }
  return result;
}
