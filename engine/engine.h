// The LALR(1) parse loop, one for every grammar: a template over a table
// set G (the table_set of a grammar's generated header), a token source and
// an action dispatch.
//
// Seams.  The token source is any object with
//     int next(Value* value, const parse_view<G>& view);
// called once per token the parse needs: it fills *value and returns the
// token's terminal symbol (END_SYMBOL at the end of input; below
// G::FIRST_NONTERMINAL).  A plain source returns terminal_of_raw_kind<G> of
// what the scanner returned; a filter between the scanner and the engine
// may return synthetic terminals instead, and may ask the view whether the
// parser would shift a terminal next.  Once a source has returned
// END_SYMBOL it is not called again.  The source is also told of error
// recovery, with its last token the one concerned:
//     void error_found();  // a syntax error that is reported, at that token
//     void resumed();      // the parse goes on: that token is the first one
//                          // shifted after the error token
// A recovery may shift the error token several times (once more for each
// token it drops) before it shifts an ordinary token; resumed() comes with
// the first ordinary token shifted after a shift of the error token, and
// error_found() at most once until three ordinary tokens have been shifted.  The action dispatch is any object with
//     void run(typename G::action_type action, Value* top, Value* result);
// called for every reduction by a rule with an action: top addresses the
// value of the rule's last symbol (position k of a rule of n symbols is
// top[k - n]; positions 0 and below reach the values under the rule, which
// a mid-rule action reads), *result holds $1 on entry (garbage for an empty
// rule) and the rule's value on return.  When the grammar marks positions
// of its rules, the dispatch also has
//     void mark(typename G::mark_type mark, Value* top, Value* token,
//               const typename G::state_type* state_top);
// called just before each shift that passes a marked position: top
// addresses the value of the symbol before the mark (top[-1] the one before
// it, and so on), token the value of the terminal about to be shifted,
// which it may replace, and state_top the state entered by the symbol
// before the mark, the states below it at state_top[-1], state_top[-2]...
// For stacks that grow when full,
// the source and the dispatch also have deeper(): the same source and
// dispatch, for the parse once its stacks are on the heap, which call what
// the main loop inlines (the scanner, the actions), so that that loop stays
// their one direct caller and keeps them inlined.
//
// Stacks: states[0..top] and values[0..top] pair up, values[i] being the
// value of the symbol whose shift or reduction entered states[i] (values[0]
// has no meaning).  They hold up to parse_stacks::LIMIT entries.  A parse
// that would push the last one ends, or, on stacks that grow when full, goes
// on with its stacks copied to the heap (heap_stacks), in blocks that
// double as it needs, and freed when it ends: any nesting parses, in memory
// linear in the tokens read, while the loop over the fixed stacks stays as
// tight as a fixed limit makes it.  The current state is always
// states[top].
//
// The loop reads only the unfolded form, which the build writes as constant
// data; every shortcut it allows (landing past action-less unit
// reductions, the cache of unit chains, the read straight after a shift
// into a state that needs a token, the reduction straight after a shift
// into a state that reduces whatever follows) leaves the stack depth, the values,
// the actions run and the tokens read exactly as reducing one rule at a
// time would.
#ifndef JDECLS_ENGINE_ENGINE_H
#define JDECLS_ENGINE_ENGINE_H

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "base/memory.h"
#include "engine/level.h"
#include "engine/table_format.h"

// The terminal a grammar reads a scanner's raw kind as: end of input for 0
// and below, "$undefined." beyond the grammar's raw-kind table.
template <class G>
inline int terminal_of_raw_kind(int raw_kind) {
  if (static_cast<unsigned>(raw_kind) < static_cast<unsigned>(G::RAW_KIND_LIMIT))
    return G::symbol_of_raw_kind.symbol[raw_kind];
  return raw_kind < 0 ? END_SYMBOL : UNDEFINED_SYMBOL;
}

// The number of bits that hold every value from 0 to n.
constexpr int bits_for(unsigned long n) { return n == 0 ? 0 : 1 + bits_for(n >> 1); }

// Chains of unit reductions.  Reducing a plain rule of length 1 replaces
// the top state by goto(below, left side) and touches nothing else, so a
// whole chain of them (an identifier becoming an expression takes some
// twenty) depends only on the state below, the top state and the
// lookahead, and ends in the same state however often it is walked.  The
// cache remembers where each chain ends, keyed by the state below and the
// dense_actions index of (lookahead, top state), packed into as many bits as
// the grammar's counts need: 32 when they fit, else 64.  Key 0 is the empty
// entry: no chain starts in state 0 with state 0 below.
template <class G>
struct chain_cache {
  static constexpr int INDEX_BITS = 12;
  static constexpr int SIZE = 1 << INDEX_BITS;
  static constexpr int LOOKAHEAD_BITS =
      bits_for(static_cast<unsigned long>(G::ACTION_COLUMNS) * G::STATE_COUNT - 1);
  static constexpr int KEY_BITS = bits_for(G::STATE_COUNT - 1) + LOOKAHEAD_BITS;
  using key_type = std::conditional_t<KEY_BITS <= 32, uint32_t, uint64_t>;
  static_assert(KEY_BITS <= 64, "a chain key holds a state and a dense index");
  struct entry {
    key_type key;
    typename G::state_type end_state;
  };
  entry entries[SIZE];
};

// What a parse does when its stacks are full: stop (the parse returns 2),
// or go on with stacks that grow.
enum class when_full { stop, grow };

// The two stacks, of the limit's size, so that a push only compares the top
// with the limit (a parse uses entries 0..top of each): what one parse at a
// time needs beside its chain cache.
template <class G, class Value, int STACK_LIMIT = 10000,
          when_full FULL = when_full::stop>
struct parse_stacks {
  static constexpr bool ON_HEAP = false;
  static constexpr when_full WHEN_FULL = FULL;
  static constexpr int LIMIT = STACK_LIMIT;
  typename G::state_type states[LIMIT];
  Value values[LIMIT];
};

// The stacks of a parse that filled its parse_stacks: `capacity` entries
// each, doubled whenever a push reaches the last one.
template <class G, class Value>
struct heap_stacks {
  static_assert(std::is_trivially_copyable<Value>::value,
                "values move as bytes when the stacks grow");
  static constexpr bool ON_HEAP = true;
  typename G::state_type* states;
  Value* values;
  long capacity;
};

// What a token source may ask about the parse while it makes a token.
template <class G>
class parse_view {
 public:
  parse_view(const typename G::state_type* states, long top)
      : states_(states), top_(top) {}

  // Whether the parser, as it stands, would shift `terminal` next (or
  // accept on it): the reductions it would make first are simulated on a
  // copy of the top of the state stack, no action runs and nothing changes.
  bool would_shift(int terminal) const {
    // The simulated stack: states_[0..base], then pushed[0..count).  A
    // reduction pops before it pushes one state, so count grows only by
    // empty rules.
    constexpr int PUSH_LIMIT = 64;
    int pushed[PUSH_LIMIT];
    long base = top_;
    int count = 0;
    const long column = long{terminal} * G::STATE_COUNT;
    int state = states_[top_];
    for (;;) {
      int action = G::dense_actions[column + state];
      if (action == SYNTAX_ERROR) return false;
      if (action > 0) return true;
      const rule_record rule = G::rule_records[reduction_rule(action)];
      int from_pushed = rule.length < count ? rule.length : count;
      count -= from_pushed;
      base -= rule.length - from_pushed;
      int below = count > 0 ? pushed[count - 1] : states_[base];
      state = G::dense_gotos[long{rule.goto_base} + below];
      if (count == PUSH_LIMIT) return false;
      pushed[count++] = state;
    }
  }

 private:
  const typename G::state_type* states_;
  long top_;
};

namespace engine_detail {

// The state in which the chain of plain unit reductions starting with
// `action` (such a reduction) in `state` (with `below` under it) ends, on
// `lookahead` (the no-token column: none held, and the chain stops where
// one is needed).
template <class G>
int chain_end(chain_cache<G>& cache, int below, int state, long lookahead,
              long action) {
  using cache_type = chain_cache<G>;
  using key_type = typename cache_type::key_type;
  key_type key = (static_cast<key_type>(below) << cache_type::LOOKAHEAD_BITS) |
                 static_cast<key_type>(lookahead + state);
  // Multiplying by 2^32 divided by the golden ratio and keeping the top
  // bits spreads keys that differ in a few low bits (neighbouring states
  // and symbols) over the whole cache.
  uint32_t folded = static_cast<uint32_t>(key) ^
                    static_cast<uint32_t>(static_cast<uint64_t>(key) >> 32);
  auto& entry = cache.entries[(folded * 2654435761u) >> (32 - cache_type::INDEX_BITS)];
  if (entry.key == key) return entry.end_state;
  for (; action <= -PLAIN_UNIT_REDUCTION;
       action = G::dense_actions[lookahead + state]) {
    int rule = reduction_rule(static_cast<int>(action));
    state = G::dense_gotos[G::rule_records[rule].goto_base + below];
  }
  entry.key = key;
  entry.end_state = static_cast<typename G::state_type>(state);
  return state;
}

// What the parse loop holds outside its stacks, handed on from full
// parse_stacks to heap_stacks.  states[top] is not written yet: it is
// `state`, which the push that found the stacks full was entering.
template <class Value>
struct parse_registers {
  long top;
  long state;
  long lookahead;
  Value lookahead_value;
  int recovery_count;
  long error_token_lookahead;
};

// Gives both stacks `capacity` entries; those that fit keep their contents.
template <class G, class Value>
void resize_stacks(heap_stacks<G, Value>& stacks, long capacity) {
  using state_type = typename G::state_type;
  stacks.states = static_cast<state_type*>(realloc_checked(
      stacks.states, static_cast<size_t>(capacity) * sizeof(state_type)));
  stacks.values = static_cast<Value*>(realloc_checked(
      stacks.values, static_cast<size_t>(capacity) * sizeof(Value)));
  stacks.capacity = capacity;
}

template <class G, class Value, class Stacks, class Source, class Actions>
int parse_on(Stacks& stacks, chain_cache<G>& cache, Source& source,
             Actions& actions, const parse_registers<Value>* resume);

// Goes on with a parse whose parse_stacks are full, on heap_stacks, with
// source.deeper() and actions.deeper().
template <class G, class Value, class Full, class Source, class Actions>
[[gnu::noinline, gnu::cold]] int parse_deeper(
    Full& full, chain_cache<G>& cache, Source& source, Actions& actions,
    const parse_registers<Value>& held) {
  heap_stacks<G, Value> heap{nullptr, nullptr, 0};
  resize_stacks(heap, 2L * Full::LIMIT);
  memcpy(heap.states, full.states,
         static_cast<size_t>(held.top) * sizeof full.states[0]);
  memcpy(heap.values, full.values,
         static_cast<size_t>(held.top + 1) * sizeof full.values[0]);
  auto deeper_source = source.deeper();
  auto deeper_actions = actions.deeper();
  int result =
      parse_on<G, Value>(heap, cache, deeper_source, deeper_actions, &held);
  free(heap.states);
  free(heap.values);
  return result;
}

// Error recovery: the index of the nearest state, from the top down, with an
// action on the error token, and that action (0: none at all, top 0).
struct error_state {
  long top;
  int action;
};
template <class G>
error_state find_error_state(const typename G::state_type* states, long top) {
  for (; top >= 0; --top) {
    int entry;
    if (packed_find<G>(G::state_row_base[states[top]], ERROR_SYMBOL, &entry))
      return {top, entry};
  }
  return {0, 0};
}

// lalr_parse on parse_stacks from the start (resume null), or on
// heap_stacks from where the full parse_stacks left it.
template <class G, class Value, class Stacks, class Source, class Actions>
int parse_on(Stacks& stacks, chain_cache<G>& cache, Source& source,
             Actions& actions, const parse_registers<Value>* resume) {
  static_assert(G::STATE_COUNT < READ_TOKEN, "READ_TOKEN is no state");
  static_assert(G::STATE_COUNT - 1 <=
                    std::numeric_limits<typename G::state_type>::max(),
                "the state stack holds every state");
  static_assert(static_cast<long>(G::ACTION_COLUMNS) * G::STATE_COUNT <
                    std::numeric_limits<long>::max() / 2,
                "a dense index fits a long");
  constexpr long NO_TOKEN = long{G::NO_TOKEN_COLUMN} * G::STATE_COUNT;
  constexpr long END_OF_INPUT = long{END_SYMBOL} * G::STATE_COUNT;
  using state_type = typename G::state_type;
  state_type* states = stacks.states;
  Value* values = stacks.values;
  // The hot state lives in locals so that it can stay in registers: the
  // stack top, the current state (always states[top]), and the lookahead
  // as the start of its dense_actions column, NO_TOKEN when none is held
  // (end of input is never consumed).  They are long because they index
  // the tables.
  long top = 0;
  long state = 0;
  long lookahead = NO_TOKEN;
  Value lookahead_value;
  // Tokens still to shift before a syntax error is reported again; the
  // error token's shift counts none and reads none, so the lookahead held
  // before it is held after it.
  int recovery_count = 0;
  // The lookahead to hold again once the error token is shifted; -1 while
  // no shift of the error token is next.
  long error_token_lookahead = -1;
  // The top a push may not reach.
  long push_limit;
  if constexpr (Stacks::ON_HEAP) {
    top = resume->top;
    state = resume->state;
    states[top] = static_cast<state_type>(state);
    lookahead = resume->lookahead;
    lookahead_value = resume->lookahead_value;
    recovery_count = resume->recovery_count;
    error_token_lookahead = resume->error_token_lookahead;
    push_limit = stacks.capacity - 1;
  } else {
    (void)resume;
    states[0] = 0;
    memset(&lookahead_value, 0, sizeof lookahead_value);
    push_limit = Stacks::LIMIT - 1;
  }
  int result;

  // The action of the current state: > 0 shift (FINAL_STATE: accept;
  // SYNTAX_ERROR: a syntax error), < 0 reduce.  Without a token held, a
  // state that needs one says READ_TOKEN, and a state without a row acts
  // on its default rule.
  long action = G::dense_actions[lookahead + state];
  for (;;) {
    if (action == READ_TOKEN) {
      int terminal =
          source.next(&lookahead_value, parse_view<G>(states, top));
      assert(terminal >= 0 && terminal < G::FIRST_NONTERMINAL);
      lookahead = long{terminal} * G::STATE_COUNT;
      action = G::dense_actions[lookahead + state];
    }

    int rule;
    if (action < 0) {
      if (action <= -PLAIN_UNIT_REDUCTION) {
        // A plain unit rule, told by the action alone, without its record:
        // some 1 % of the instructions of a parse.  Nothing but the top
        // state changes.
        assert(reduction_rule(static_cast<int>(action)) <= G::RULE_COUNT);
        state = chain_end<G>(cache, states[top - 1],
                             static_cast<int>(state), lookahead, action);
        states[top] = static_cast<state_type>(state);
        action = G::dense_actions[lookahead + state];
        continue;
      }
      // Any other rule; the packed tables' reductions, which recovery
      // takes, come here whatever their rule.
      rule = static_cast<int>(-action);
    reduce:
      assert(rule >= 1 && rule <= G::RULE_COUNT);
      const rule_record info = G::rule_records[rule];
      int length = info.length;
      // Without an action the rule's value is its $1, which already sits
      // where the left side's value goes (an empty rule's value has no
      // meaning and is never read).
      if (info.kind == RULE_WITH_ACTION) {
        Value reduction_value = length > 0 ? values[top + 1 - length] : Value{};
        actions.run(static_cast<typename G::action_type>(info.action),
                    &values[top], &reduction_value);
        values[top + 1 - length] = reduction_value;
      }
      top -= length;
      state = G::dense_gotos[long{info.goto_base} + states[top]];
    } else {
      // Acceptance, a syntax error, the marked shifts and the shifts
      // without a read are the only actions above the last ordinary state,
      // so one comparison sends the rest on.
      if (action >= G::FINAL_STATE) {
        if (action < SHIFT_WITHOUT_READ) {
          // A syntax error: recover through the error token, which yields a
          // reduction, a shift of the error token, acceptance, or giving up.
          if (__builtin_expect(action == SYNTAX_ERROR, 0)) {
            if (recovery_count == 0) {
              syntax_complaint("parse error");
              source.error_found();
            }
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
            error_state found =
                find_error_state<G>(states, top);
            top = found.top;
            state = states[top];
            action = found.action;
            if (action == 0) {
              result = 1;
              break;
            }
            // The packed tables give the error token's target itself: a shift
            // that the next token need not follow.
            if (action > 0) {
              error_token_lookahead = lookahead;
              if (action != G::FINAL_STATE) action += SHIFT_WITHOUT_READ;
            }
            continue;
          }
          if (action == G::FINAL_STATE) {
            result = 0;
            break;
          }
          if constexpr (G::MARKED_SHIFT_COUNT > 0) {
            const auto& marked =
                G::marked_shifts[action - (G::FINAL_STATE + 1)];
            actions.mark(marked.mark, &values[top], &lookahead_value,
                         &states[top]);
            action = marked.target;
          }
        }
        if (action >= SHIFT_WITHOUT_READ) {
          // A shift of the lookahead, or of the error token, which takes
          // the lookahead's value; the next step looks its target up.
          values[top + 1] = lookahead_value;
          if (lookahead != END_OF_INPUT) lookahead = NO_TOKEN;
          if (recovery_count != 0) {
            if (error_token_lookahead >= 0) {
              lookahead = error_token_lookahead;
              error_token_lookahead = -1;
            } else {
              // Three: the error token was the last symbol shifted.
              if (recovery_count == 3) source.resumed();
              --recovery_count;
            }
          }
          if (action >= SHIFT_THEN_REDUCE) {
            // The target has no row and its default rule pops it: the
            // reduction follows without the push, the lookup and the
            // tests that would find it: 1.8 % of the instructions of
            // a level-25 parse.  Stacks that stop when full stop where the
            // push would have met the limit: the push below, which stores
            // no state then.
            if constexpr (!Stacks::ON_HEAP) {
              if constexpr (Stacks::WHEN_FULL == when_full::stop) {
                if (top + 1 == push_limit) goto push;
              }
            }
            ++top;
            rule = static_cast<int>(action - SHIFT_THEN_REDUCE);
            goto reduce;
          }
          state = action - SHIFT_WITHOUT_READ;
          goto push;
        }
      }
      // A shift of an ordinary token (the error token's are all above)
      // into a state that reads the next one before it acts: the read
      // follows the push at once, without the lookup that would say
      // READ_TOKEN, which saves some 3 % of the instructions of a parse.
      // It goes through the top of the loop, the one place that reads, so
      // that the inlined scanner's constants stay out of the loop.
      values[top + 1] = lookahead_value;
      lookahead = NO_TOKEN;
      if (recovery_count != 0) {
        if (recovery_count == 3) source.resumed();
        --recovery_count;
      }
      state = action;
      if (top + 1 != push_limit) {  // else the push below meets the limit
        states[++top] = static_cast<state_type>(state);
        action = READ_TOKEN;
        continue;
      }
    }

  push:

    // Push the state entered.
    if (++top == push_limit) {
      if constexpr (Stacks::ON_HEAP) {
        resize_stacks(stacks, 2 * stacks.capacity);
        states = stacks.states;
        values = stacks.values;
        push_limit = stacks.capacity - 1;
      } else if constexpr (Stacks::WHEN_FULL == when_full::grow) {
        const parse_registers<Value> held{top, state, lookahead,
                                          lookahead_value, recovery_count,
                                          error_token_lookahead};
        return parse_deeper<G, Value>(stacks, cache, source, actions, held);
      } else {
        syntax_complaint("parser stack overflow");
        result = 2;
        break;
      }
    }
    states[top] = static_cast<state_type>(state);
    action = G::dense_actions[lookahead + state];
  }
  return result;
}

}  // namespace engine_detail

// Parses one input from `source`, running `actions` as rules are reduced.
// Returns 0 when the input was accepted, 1 after a syntax error it could
// not recover from, 2 when the stacks reached their limit and stop there;
// syntax errors are reported through syntax_complaint.  The cache may be
// kept from parse to parse of the same tables (it starts zero-filled).
template <class G, class Value, int LIMIT, when_full FULL, class Source,
          class Actions>
[[gnu::always_inline]] inline int lalr_parse(
    parse_stacks<G, Value, LIMIT, FULL>& stacks, chain_cache<G>& cache,
    Source& source, Actions& actions) {
  return engine_detail::parse_on<G, Value>(stacks, cache, source, actions,
                                           nullptr);
}

#endif
