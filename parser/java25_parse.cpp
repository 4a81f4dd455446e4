// parse_source25: the engine over the Java 25 grammar's tables, reading the
// scanner through the level-25 token filter and running the grammar's
// actions, inside the level-25 report of the file.
#include "grammars/java25_grammar.h"
#include "lexer/scanner.h"
#include "parser/engine.h"
#include "parser/java25_actions.h"
#include "parser/java25_filter.h"
#include "parser/parse.h"
#include "report/java25_report.h"

namespace {

using tables = java25_grammar::table_set;
namespace symbol = java25_grammar::symbol;

// The grammar's terminal for a kind the filter returns.
int terminal_of_kind(int kind) {
  switch (kind) {
    case LAMBDA_OP_KIND: return symbol::LAMBDA_OP_TK;
    case CAST_OP_KIND: return symbol::CAST_OP_TK;
    case TYPE_LT_KIND: return symbol::TYPE_LT_TK;
    case PATTERN_KIND: return symbol::PATTERN_TK;
    case NON_SEALED_KIND: return symbol::NON_SEALED_TK;
    default: return terminal_of_raw_kind<tables>(kind);
  }
}

bool would_shift(void* view, int kind) {
  return static_cast<const parse_view<tables>*>(view)->would_shift(
      terminal_of_kind(kind));
}

// The filter as the engine's token source; the view it may query is the
// one of the call in progress.
struct filter_source {
  java25_filter filter;
  int next(java25_value* value, const parse_view<tables>& view) {
    filter.parser = const_cast<parse_view<tables>*>(&view);
    return terminal_of_kind(java25_filter_next(filter, &value->token));
  }
};

struct java25_actions {
  void run(java25_grammar::action action, java25_value* top,
           java25_value* result) {
    run_java25_action(action, top, result);
  }
};

struct level25_parse {
  parse_stacks<tables, java25_value> stacks;
  filter_source source;
};
thread_local level25_parse parse;
thread_local bool last_parse_at_25;

}  // namespace

int parse_source25() {
  java25_filter_start(parse.source.filter, would_shift, nullptr);
  java25_report_file_begin();
  java25_actions actions;
  int status = lalr_parse(parse.stacks, parse.source, actions);
  java25_report_file_end();
  clear_java25_actions();
  last_parse_at_25 = true;
  return status;
}

java_token_place parse_stop_place() {
  if (last_parse_at_25) {
    last_parse_at_25 = false;
    return java25_filter_last_place(parse.source.filter);
  }
  return java_last_token_place();
}
