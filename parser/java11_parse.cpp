// parse_source: the engine over the Java 1.1 grammar's tables, reading the
// scanner's tokens as the grammar's %map says and running its actions.
#include <cassert>
#include <cstring>

#include "grammars/java11_grammar.h"
#include "lexer/scanner.h"
#include "parser/actions.h"
#include "parser/engine.h"
#include "parser/parse.h"

namespace {

using tables = java11_grammar::table_set;

// Where the last identifier `main` that a "(" followed begins, and the
// identifier read last when it is `main`: kept by a parse that keeps
// places.
struct main_name {
  java_token_place found;
  java_token_place pending_place;
  bool pending;
};
thread_local main_name main_name_seen;

void see_main_name(int raw_kind, const token_value& value) {
  main_name& m = main_name_seen;
  if (raw_kind == OP_TK && m.pending) {
    m.found = m.pending_place;
    m.pending = false;
  } else {
    m.pending = raw_kind == ID_TK && value.id_text[0] == 'm' &&
                strcmp(value.id_text, "main") == 0;
    if (m.pending) m.pending_place = java_last_token_place();
  }
}

// The scanner's raw kinds read as the grammar's terminals; the value cell
// is the scanner's.  java_lex returns raw kinds of lexer/tokens.h only, 0
// at the end, so its result indexes the grammar's raw-kind table directly.
// A source that keeps places also looks for the name of main methods and
// tells the braces (java11_brace); it is a second copy of the parse loop,
// with its own entries into the scanner and the actions, so that the loop
// of a parse that keeps none stays the only caller of java_lex and
// run_java11_action and keeps them inlined (without that the 1.1 level
// costs 20 % more instructions).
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
};

thread_local parse_stacks<tables, parse_value> stacks;

}  // namespace

template <bool keep_places>
static int parse_with() {
  scanner_source<keep_places> source;
  java11_actions<keep_places> actions;
  int result = lalr_parse(stacks, source, actions);
  end_java11_actions();
  return result;
}

[[gnu::noinline]] static int parse_keeping_places() {
  main_name_seen = main_name{};
  return parse_with<true>();
}

static int parse11(bool keep_places) {
  return keep_places ? parse_keeping_places() : parse_with<false>();
}
const language_level java11_level = {"1.1", JAVA_LEVEL_1_1, parse11,
                                     &java11_main_rule};

int parse_source() { return parse_with<false>(); }

java_token_place parse11_main_name_place() { return main_name_seen.found; }
