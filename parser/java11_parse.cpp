// parse_source: the engine over the Java 1.1 grammar's tables, reading the
// scanner's tokens as the grammar's %map says and running its actions.
#include <cassert>

#include "grammars/java11_grammar.h"
#include "lexer/scanner.h"
#include "parser/actions.h"
#include "parser/engine.h"
#include "parser/parse.h"

namespace {

using tables = java11_grammar::table_set;

// The scanner's raw kinds read as the grammar's terminals; the value cell
// is the scanner's.  java_lex returns raw kinds of lexer/tokens.h only, 0
// at the end, so its result indexes the grammar's raw-kind table directly.
struct scanner_source {
  int next(parse_value* value, const parse_view<tables>&) {
    int raw_kind = java_lex(&value->token);
    assert(raw_kind >= 0 && raw_kind < tables::RAW_KIND_LIMIT);
    return tables::symbol_of_raw_kind.symbol[raw_kind];
  }
};

struct java11_actions {
  void run(java11_grammar::action action, parse_value* top,
           parse_value* result) {
    run_java11_action(action, top, result);
  }
};

thread_local parse_stacks<tables, parse_value> stacks;

}  // namespace

static int parse11(bool) { return parse_source(); }
const language_level java11_level = {"1.1", JAVA_LEVEL_1_1, parse11,
                                     &java11_main_rule};

int parse_source() {
  scanner_source source;
  java11_actions actions;
  int result = lalr_parse(stacks, source, actions);
  end_java11_actions();
  return result;
}
