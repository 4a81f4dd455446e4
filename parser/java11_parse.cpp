// parse_source: the engine over the Java 1.1 grammar's tables, reading the
// scanner's tokens as the grammar's %map says and running its actions.
#include <cassert>

#include "grammars/java11_grammar.h"
#include "lexer/scanner.h"
#include "parser/actions.h"
#include "parser/engine.h"
#include "parser/parse.h"
#include "parser/recoveries.h"
#include "report/report.h"

// The loop's speed rests on one invariant: in the tool, this loop is the
// only caller of java_lex and of run_java11_action, so that link-time
// optimisation inlines both whole into it.  A second instantiation of the
// loop calling the same java_lex cost 21 % more instructions on the 1.1
// subset, and [[gnu::flatten]] on the loop won back only part of it (9 %
// more).  Another caller of the scanner takes its own entry (as
// java_lex25 and java_lex_ahead are); the ctest
// instructions.no_rise_over_kept_figures fails when the count rises.
namespace {

using tables = java11_grammar::table_set;

// The scanner's raw kinds read as the grammar's terminals; the value cell
// is the scanner's.  java_lex returns raw kinds of lexer/tokens.h only, 0
// at the end, so its result indexes the grammar's raw-kind table directly.
// The token the engine is told of is the scanner's last: the engine reads
// none ahead.  Recoveries are noted when places are kept.
struct scanner_source {
  bool keep_places;
  int next(parse_value* value, const parse_view<tables>&) {
    int raw_kind = java_lex(&value->token);
    assert(raw_kind >= 0 && raw_kind < tables::RAW_KIND_LIMIT);
    return tables::symbol_of_raw_kind.symbol[raw_kind];
  }
  void error_found() {
    if (keep_places) note_error_found(java_last_token_place());
  }
  void resumed() {
    if (keep_places) note_resumed(java_last_token_place());
  }
};

struct java11_actions {
  void run(java11_grammar::action action, parse_value* top,
           parse_value* result) {
    run_java11_action(action, top, result);
  }
  void mark(java11_grammar::mark mark, parse_value* top, parse_value* token,
            const java11_grammar::state_type* state_top) {
    run_java11_mark(mark, top, token, state_top);
  }
};

thread_local parse_stacks<tables, parse_value> stacks;

}  // namespace

// Recoveries are noted only when `keep_places`.
static int parse11(bool keep_places) {
  scanner_source source{keep_places};
  clear_recoveries();
  java11_actions actions;
  int result = lalr_parse(stacks, source, actions);
  end_java11_actions();
  return result;
}
const language_level java11_level = {"1.1", JAVA_LEVEL_1_1, parse11,
                                     &java11_main_rule};

int parse_source() { return parse11(report_wants_places()); }
