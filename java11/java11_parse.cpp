// java11_parse: the engine over the Java 1.1 grammar's tables, reading the
// scanner's tokens as the grammar's %map says and running its actions.
#include <cassert>
#include <cstring>
#include <new>

#include "base/memory.h"
#include "engine/engine.h"
#include "engine/recoveries.h"
#include "grammars/java11_grammar.h"
#include "java11/java11_actions.h"
#include "java11/java11_parse.h"
#include "java11/java11_run.h"
#include "lexer/scanner.h"
#include "report/report.h"

// The loop's speed rests on one invariant: in the tool, the loop of the
// parse that keeps no places is the only caller of java_lex and of
// run_java11_action, so that link-time optimisation inlines both whole into
// it.  A second instantiation of the loop calling the same java_lex cost
// 21 % more instructions on the 1.1 subset, and [[gnu::flatten]] on the
// loop won back only part of it (9 % more).  So the loop of the parse that
// keeps places, a second instantiation, has its own entries
// (java_lex_placed, run_java11_action_placed), as every other caller of
// the scanner has (java_lex25, java_lex_ahead); the ctest
// instructions.no_rise_over_kept_figures fails when the count rises.
void java11_make_part() {
  parser_part* parser = parser_of_run();
  if (parser->java11 == nullptr)
    parser->java11 = ::new (alloc_checked(sizeof(java11_part))) java11_part();
}

namespace {

using tables = java11_grammar::table_set;

// The scanner's raw kinds read as the grammar's terminals; the value cell
// is the scanner's.  java_lex returns raw kinds of lexer/tokens.h only, 0
// at the end, so its result indexes the grammar's raw-kind table directly.
// The token the engine is told of is the scanner's last: the engine reads
// none ahead.  A source that keeps places also notes the recoveries, looks
// for the name of main methods and tells the braces (java11_brace).
template <bool keep_places>
struct scanner_source {
  int next(parse_value* value, const parse_view<tables>&) {
    int raw_kind;
    if constexpr (keep_places) {
      raw_kind = java_lex_placed(&value->token);
      see_main_name(raw_kind, value->token);
      if (raw_kind == OCB_TK || raw_kind == CCB_TK) java11_brace(raw_kind == OCB_TK);
    } else {
      raw_kind = java_lex(&value->token);
    }
    assert(raw_kind >= 0 && raw_kind < tables::RAW_KIND_LIMIT);
    return tables::symbol_of_raw_kind.symbol[raw_kind];
  }
  void error_found() {
    if constexpr (keep_places) note_error_found(java_last_token_place());
  }
  void resumed() {
    if constexpr (keep_places) note_resumed(java_last_token_place());
  }
};

template <bool keep_places>
struct java11_actions {
  void run(java11_grammar::action action, parse_value* top,
           parse_value* result) {
    if constexpr (keep_places)
      run_java11_action_placed(action, top, result);
    else
      run_java11_action(action, top, result);
  }
  void mark(java11_grammar::mark mark, parse_value* top, parse_value* token,
            const java11_grammar::state_type* state_top) {
    if constexpr (keep_places)
      run_java11_mark_placed(mark, top, token, state_top);
    else
      run_java11_mark(mark, top, token, state_top);
  }
};

}  // namespace

namespace {

// The stacks are the parse's own, on the thread's stack (some 200 KB, which
// a worker's stack leaves room for): reached through the run, the loop
// could no longer tell its stores into them from the run's scan context,
// and reread it after each (3.5 % more instructions on the 1.1 subset).
// Recoveries are noted only when `keep_places`.
template <bool keep_places>
int parse_with() {
  chain_cache<tables>& cache = java11_of_run().cache;
  parse_stacks<tables, parse_value> stacks;
  scanner_source<keep_places> source;
  java11_actions<keep_places> actions;
  clear_recoveries();
  int result = lalr_parse(stacks, cache, source, actions);
  end_java11_actions();
  return result;
}

// Kept out of parse11, and cold: its copy of the loop then takes less of
// the growth that link-time optimisation allows the program, and the loop
// of the parse that keeps no places keeps its inlining (0.3 % of the 1.1
// level's instructions, against 0.6 % without).
[[gnu::noinline, gnu::cold]] int parse_keeping_places() {
  java11_forget_main_name();
  return parse_with<true>();
}

int parse11(bool keep_places) {
  java11_make_part();
  return keep_places ? parse_keeping_places() : parse_with<false>();
}

}  // namespace
const language_level java11_level = {"1.1", JAVA_LEVEL_1_1, parse11,
                                     java_last_token_place, &java11_main_rule};

int java11_parse() { return parse11(report_wants_places()); }

