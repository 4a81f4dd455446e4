// The LALR(1) parse loop over the tables of parser/tables.h.
//
// Stacks: states[0..top] and values[0..top] pair up, values[i] being the
// value of the symbol whose shift or reduction entered states[i] (values[0]
// has no meaning).  They hold up to PARSE_STACK_LIMIT entries, and a parse
// that would push the last one ends.  The current state is always
// states[top].
//
// The loop reads only the unfolded form, which the build writes as constant
// data; every shortcut it allows (landing past action-less unit
// reductions, the cache of unit chains) leaves the stack depth, the values,
// the actions run and the tokens read exactly as reducing one rule at a
// time would.
#include <cassert>
#include <cstdint>
#include <cstring>

#include "lexer/scanner.h"
#include "parser/actions.h"
#include "parser/parse.h"
#include "parser/tables.h"

namespace {

constexpr int PARSE_STACK_LIMIT = 10000;

// The parser holds its lookahead as the start of its dense_actions column.
constexpr long END_OF_INPUT = 0;
constexpr long NO_TOKEN = long{NO_TOKEN_COLUMN} * STATE_COUNT;

// The column start of a code java_lex returned: a terminal's symbol's, end
// of input's for 0 and below, UNDEFINED_COLUMN's beyond the table.
inline long lookahead_of(int code) {
  int column = static_cast<unsigned>(code) <= LARGEST_TOKEN_CODE
                   ? symbol_of_code.symbol[code]
                   : code < 0 ? END_SYMBOL : UNDEFINED_COLUMN;
  return long{column} * STATE_COUNT;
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
// `rule` in `state` (with `below` under it) ends, on `lookahead` (NO_TOKEN:
// none held, and the chain stops where one is needed).
int chain_end(int below, int state, long lookahead, int rule) {
  static_assert(STATE_COUNT <= 1 << 10 && ACTION_COLUMNS * STATE_COUNT <= 1 << 17,
                "chain keys pack a state and a dense_actions index into 27 bits");
  uint32_t key = (static_cast<uint32_t>(below) << 17) |
                 static_cast<uint32_t>(lookahead + state);
  // Multiplying by 2^32 divided by the golden ratio and keeping the top 12
  // bits spreads keys that differ in a few low bits (neighbouring states
  // and symbols) over the whole cache.
  static_assert(CHAIN_CACHE_SIZE == 1 << 12, "the index keeps 12 bits");
  chain_entry& entry = chain_cache[(key * 2654435761u) >> 20];
  if (entry.key == key) return entry.end_state;
  for (;;) {
    state = dense_gotos[rule_records[rule].goto_base + below];
    int action = dense_actions[lookahead + state];
    if (action >= 0 || rule_records[-action].kind != RULE_PLAIN_UNIT) break;
    rule = -action;
  }
  entry.key = key;
  entry.end_state = static_cast<int16_t>(state);
  return state;
}

// The two stacks, of the limit's size, so that a push only compares the top
// with the limit.  A parse uses entries 0..top of each.
struct parse_stacks {
  int16_t states[PARSE_STACK_LIMIT];
  parse_value values[PARSE_STACK_LIMIT];
};
thread_local parse_stacks stacks;

// Error recovery: the index of the nearest state, from the top down, with an
// action on the error token, and that action (0: none at all, top 0).
struct error_state {
  long top;
  int action;
};
error_state find_error_state(long top) {
  for (; top >= 0; --top) {
    int entry;
    if (packed_find(state_row_base[stacks.states[top]], ERROR_SYMBOL, &entry))
      return {top, entry};
  }
  return {0, 0};
}

}  // namespace

int parse_source() {
  int16_t* const states = stacks.states;
  parse_value* const values = stacks.values;
  // The hot state lives in locals so that it can stay in registers: the
  // stack top, the current state (always states[top]), and the lookahead
  // as the start of its dense_actions column, NO_TOKEN when none is held
  // (end of input is never consumed).  They are long because they index
  // the tables.
  long top = 0;
  long state = 0;
  states[0] = 0;
  long lookahead = NO_TOKEN;
  parse_value lookahead_value;
  memset(&lookahead_value, 0, sizeof lookahead_value);
  // Tokens still to shift before a syntax error is reported again; the
  // error token's shift counts none and reads none, so the lookahead held
  // before it is held after it.
  int recovery_count = 0;
  // The lookahead to hold again once the error token is shifted; -1 while
  // no shift of the error token is next.
  long error_token_lookahead = -1;
  int result;

  for (;;) {
    // Choose the action: > 0 shift (FINAL_STATE: accept), < 0 reduce, 0
    // syntax error.  Without a token held, a state that needs one says
    // READ_TOKEN, and a state without a row acts on its default rule.
    long action = dense_actions[lookahead + state];
    if (action == READ_TOKEN) {
      lookahead = lookahead_of(java_lex(&lookahead_value.token));
      action = dense_actions[lookahead + state];
    }

    // A syntax error: recover through the error token, which yields a
    // reduction, a shift of the error token, acceptance, or giving up.
    if (action == 0) {
      if (recovery_count == 0) syntax_complaint("parse error");
      if (recovery_count == 3) {
        // No token was shifted since the last recovery began: drop the
        // offending token so that recovery cannot loop on it.
        if (lookahead == END_OF_INPUT) {
          result = 1;
          break;
        }
        lookahead = NO_TOKEN;
      }
      recovery_count = 3;
      error_state found = find_error_state(top);
      top = found.top;
      state = states[top];
      action = found.action;
      if (action == 0) {
        result = 1;
        break;
      }
      if (action > 0) error_token_lookahead = lookahead;
    }

    if (action < 0) {
      int rule = static_cast<int>(-action);
      assert(rule >= 1 && rule <= RULE_COUNT);
      const rule_record info = rule_records[rule];
      if (info.kind == RULE_PLAIN_UNIT) {
        // Nothing but the top state changes.
        state = chain_end(states[top - 1], static_cast<int>(state), lookahead,
                          rule);
        states[top] = static_cast<int16_t>(state);
        continue;
      }
      int length = info.length;
      // Without an action the rule's value is its $1, which already sits
      // where the left side's value goes (an empty rule's value has no
      // meaning and is never read).
      if (info.kind == RULE_WITH_ACTION) {
        parse_value reduction_value =
            length > 0 ? values[top + 1 - length] : parse_value{};  // $1
        run_grammar_action(rule, &values[top], &reduction_value);
        values[top + 1 - length] = reduction_value;
      }
      top -= length;
      state = dense_gotos[long{info.goto_base} + states[top]];
    } else if (action == FINAL_STATE) {
      result = 0;
      break;
    } else {
      // A shift of the lookahead, or of the error token, which takes the
      // lookahead's value.
      values[top + 1] = lookahead_value;
      if (lookahead != END_OF_INPUT) lookahead = NO_TOKEN;
      if (recovery_count != 0) {
        if (error_token_lookahead >= 0) {
          lookahead = error_token_lookahead;
          error_token_lookahead = -1;
        } else {
          --recovery_count;
        }
      }
      state = action;
    }

    // Push the state entered.
    if (++top == PARSE_STACK_LIMIT - 1) {
      syntax_complaint("parser stack overflow");
      result = 2;
      break;
    }
    states[top] = static_cast<int16_t>(state);
  }
  return result;
}
