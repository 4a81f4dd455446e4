// The LALR(1) parse loop over the packed tables of parser/tables.h.
//
// Stacks: states[0..top] and values[0..top] pair up, values[i] being the
// value of the symbol whose shift or reduction entered states[i] (values[0]
// has no meaning).  They start in this frame with PARSE_STACK_INITIAL
// entries and double on the heap up to PARSE_STACK_LIMIT; the storage never
// outlives the call.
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

struct parse_stacks {
  int16_t* states;
  token_value* values;
  int capacity;
  int top;  // index of the current state
  int16_t initial_states[PARSE_STACK_INITIAL];
  token_value initial_values[PARSE_STACK_INITIAL];
};

// Internal symbol of a token code: 0 for end of input, SYMBOL_COUNT (which
// matches no key) for codes beyond the table.
int symbol_of(int code) {
  if (code <= 0) return 0;
  if (code > LARGEST_TOKEN_CODE) return SYMBOL_COUNT;
  return symbol_of_code[code];
}

// Finds the entry of key `symbol` in the packed row or column starting at
// `base`; false when the slot is out of range or belongs to another row or
// column (a base of NO_ROW is always out of range).
bool packed_find(int base, int symbol, int* entry) {
  int slot = base + symbol;
  if (slot < 0 || slot > PACKED_LAST || packed_keys[slot] != symbol)
    return false;
  *entry = packed_entries[slot];
  return true;
}

int goto_state(int from_state, int left_side) {
  int n = left_side - FIRST_NONTERMINAL;
  assert(n >= 0 && n < NONTERMINAL_COUNT);
  int target;
  if (packed_find(nonterminal_column_base[n], from_state, &target))
    return target;
  return nonterminal_default_state[n];
}

// Doubles the stacks (to no more than the limit).  Returns false at the limit.
bool grow_stacks(parse_stacks* s) {
  if (s->capacity >= PARSE_STACK_LIMIT) return false;
  int capacity = s->capacity * 2 > PARSE_STACK_LIMIT ? PARSE_STACK_LIMIT
                                                       : s->capacity * 2;
  auto* states = static_cast<int16_t*>(alloc_checked(capacity * sizeof(int16_t)));
  auto* values =
      static_cast<token_value*>(alloc_checked(capacity * sizeof(token_value)));
  memcpy(states, s->states, (s->top + 1) * sizeof(int16_t));
  memcpy(values, s->values, (s->top + 1) * sizeof(token_value));
  if (s->states != s->initial_states) {
    free(s->states);
    free(s->values);
  }
  s->states = states;
  s->values = values;
  s->capacity = capacity;
  return true;
}

void release_stacks(parse_stacks* s) {
  if (s->states != s->initial_states) {
    free(s->states);
    free(s->values);
  }
}

// Pushes `state`; false when the stacks are full and cannot grow.
bool push_state(parse_stacks* s, int state) {
  s->states[++s->top] = static_cast<int16_t>(state);
  return s->top + 1 < s->capacity || grow_stacks(s);
}

// Reduces by `rule`, running its action; returns the state entered.
int reduce(parse_stacks* s, int rule) {
  assert(rule >= 1 && rule <= RULE_COUNT);
  int length = rule_length[rule];
  token_value* top = &s->values[s->top];
  token_value reduction_value;
  if (length > 0) reduction_value = top[1 - length];  // $1
  run_grammar_action(rule, top, &reduction_value);
  s->top -= length;
  s->values[s->top + 1] = reduction_value;
  return goto_state(s->states[s->top], rule_left_side[rule]);
}

}  // namespace

int parse_source() {
  parse_stacks s;
  s.states = s.initial_states;
  s.values = s.initial_values;
  s.capacity = PARSE_STACK_INITIAL;
  s.top = -1;

  int lookahead = NO_LOOKAHEAD;
  int lookahead_symbol = 0;
  token_value lookahead_value;
  memset(&lookahead_value, 0, sizeof lookahead_value);
  int recovery_count = 0;
  int state = 0;
  int result;

  for (;;) {
    // Step 1: push the current state.
    if (!push_state(&s, state)) {
      syntax_complaint("parser stack overflow");
      result = 2;
      break;
    }

    // Choose the action: > 0 shift, < 0 reduce, 0 syntax error.  A row of
    // NO_ROW has only its default reduction and is taken without reading a
    // token; a row without an entry for the lookahead takes the default.
    int action;
    int row_base = state_row_base[state];
    if (row_base != NO_ROW && lookahead == NO_LOOKAHEAD) {
      int code = java_lex(&lookahead_value);
      lookahead = code <= 0 ? 0 : code;
      lookahead_symbol = symbol_of(code);
    }
    if (row_base == NO_ROW || !packed_find(row_base, lookahead_symbol, &action))
      action = -state_default_rule[state];
    else if (action == NO_ROW)
      action = 0;

    if (action < 0) {
      state = reduce(&s, -action);
      continue;
    }
    if (action == FINAL_STATE) {
      result = 0;
      break;
    }
    if (action > 0) {
      if (lookahead != 0) lookahead = NO_LOOKAHEAD;
      s.values[s.top + 1] = lookahead_value;
      if (recovery_count > 0) --recovery_count;
      state = action;
      continue;
    }

    // Syntax error: recover through the error token, or give up.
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
    // Pop to the nearest state that has an action on the error token.
    int error_action = 0;
    while (!packed_find(state_row_base[s.states[s.top]], ERROR_SYMBOL,
                        &error_action) ||
           error_action == 0 || error_action == NO_ROW) {
      error_action = 0;
      if (s.top == 0) break;
      --s.top;
    }
    if (error_action == 0) {
      result = 1;
      break;
    }
    state = s.states[s.top];
    if (error_action == FINAL_STATE) {
      result = 0;
      break;
    }
    if (error_action < 0) {
      state = reduce(&s, -error_action);
      continue;
    }
    s.values[s.top + 1] = lookahead_value;  // the value of the error token
    state = error_action;
  }
  release_stacks(&s);
  return result;
}
