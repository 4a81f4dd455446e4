// The level-25 parse: the engine over the Java 25 grammar's tables, reading the
// scanner through the level-25 token filter and running the grammar's
// actions, inside the level-25 report of the file.
#include <new>

#include "base/memory.h"
#include "engine/engine.h"
#include "engine/parser_run.h"
#include "engine/recoveries.h"
#include "grammars/java25_grammar.h"
#include "java25/java25_actions.h"
#include "java25/java25_filter.h"
#include "java25/java25_parse.h"
#include "java25/java25_run.h"
#include "lexer/scanner.h"
#include "report/report.h"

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

// terminal_of_kind as a table, and the filter's tables of the raw kinds
// with it, for a parse that keeps no places and for one that keeps them.
struct kind_tables {
  java25_grammar::symbol_type terminal_of[LAST_FILTER_KIND + 1];
  java25_kind_tables filter;
  java25_kind_tables placed_filter;
};
void make_kind_tables(kind_tables& tables) {
  for (int kind = 0; kind <= LAST_FILTER_KIND; ++kind)
    tables.terminal_of[kind] =
        static_cast<java25_grammar::symbol_type>(terminal_of_kind(kind));
  java25_make_kind_tables(tables.filter, tables.terminal_of, false);
  java25_make_kind_tables(tables.placed_filter, tables.terminal_of, true);
}
struct level25_parse;
// The run's tables, stacks and filter (java25_parse_state).
level25_parse& parse();
kind_tables& kinds();

// The class-order tables: the same automaton, whose rules with a
// class-order action run it (java25/java25.grammar's "{:name}"); no
// plain unit rule has one, so the unfolded form's landings hold for both.
struct order_tables : tables {
  static constexpr const auto& rule_records = java25_grammar::order_rule_records;
};

template <class G>
bool would_shift(void* view, int kind) {
  return static_cast<const parse_view<G>*>(view)->would_shift(
      terminal_of_kind(kind));
}

// The filter as the engine's token source; the view it may query is the
// one of the call in progress.  Its tokens come from `lex`: java_lex25,
// whose loop the engine's takes in, or, for a parse deeper than the fixed
// stacks, java_lex_ahead, which is called.
template <int (*lex)(token_value*), class G>
[[gnu::always_inline]] inline int next_token(java25_filter& f,
                                             java25_value* value,
                                             const parse_view<G>& view) {
  // java25_filter_next, with the terminal of a token that needs no
  // decision from the filter's table, and the view copied only where a
  // decision may ask it.
  if (const uint8_t* table = f.table) {
    int kind = lex(&value->token);
    uint8_t entry = table[kind];
    if (entry < NEEDS_FILTER) {
      f.previous = kind;
      return entry;
    }
    // The most frequent of them: the "(" of arguments or a condition
    // (unless it may follow main's name, whose place is then kept).
    if (kind == OP_TK && table == f.tables->plain &&
        java25_opens_arguments(f.previous) && !f.main_pending) {
      f.previous = kind;
      return entry & ~NEEDS_FILTER;
    }
    // Then the identifiers, which a filter keeping places is sent only for
    // main's name (java25_filter_pass_body_token): one that cannot be
    // `main` costs no call (5 % of a record's instructions at level 25).
    if (kind == ID_TK && table == f.tables->plain && value->token.id_text[0] != 'm') {
      f.main_pending = false;
      f.previous = kind;
      return entry & ~NEEDS_FILTER;
    }
    parse_view<G> asked = view;
    f.parser = &asked;
    return kinds().terminal_of[java25_filter_take(f, kind, &value->token)];
  }
  parse_view<G> asked = view;
  f.parser = &asked;
  return kinds().terminal_of[java25_filter_decide(f, &value->token)];
}

void note_filter_error(const java25_filter& filter) {
  if (filter.keep_places) note_error_found(java25_filter_last_place(filter));
}
void note_filter_resumed(const java25_filter& filter) {
  if (filter.keep_places) note_resumed(java25_filter_last_place(filter));
}

struct filter_source {
  java25_filter filter;
  int next(java25_value* value, const parse_view<tables>& view) {
    return next_token<java_lex25>(filter, value, view);
  }
  // The token the engine is told of is the one handed on last; the filter
  // keeps its place when recoveries are noted.
  void error_found() { note_filter_error(filter); }
  void resumed() { note_filter_resumed(filter); }
  struct deeper_source {
    java25_filter& filter;
    int next(java25_value* value, const parse_view<tables>& view) {
      return next_token<java_lex_ahead>(filter, value, view);
    }
    void error_found() { note_filter_error(filter); }
    void resumed() { note_filter_resumed(filter); }
  };
  deeper_source deeper() { return {filter}; }
};

// The filter as the class-order parse's token source: each token stamped
// with its index.  It reads java_lex_order,
// whose loop the class-order loop takes in (the main loop stays
// java_lex25's one caller), or java_lex_ahead for a deeper parse.
template <int (*lex)(token_value*)>
[[gnu::always_inline]] inline int next_order_token(
    java25_filter& f, java25_order_value* value,
    const parse_view<order_tables>& view) {
  int terminal = next_token<lex>(f, &value->value, view);
  value->token = parser_of_run()->tokens_read++;
  value->end = 0;
  return terminal;
}

struct order_source {
  java25_filter filter;
  int next(java25_order_value* value, const parse_view<order_tables>& view) {
    return next_order_token<java_lex_order>(filter, value, view);
  }
  void error_found() { note_filter_error(filter); }
  void resumed() { note_filter_resumed(filter); }
  struct deeper_source {
    java25_filter& filter;
    int next(java25_order_value* value, const parse_view<order_tables>& view) {
      return next_order_token<java_lex_ahead>(filter, value, view);
    }
    void error_found() { note_filter_error(filter); }
    void resumed() { note_filter_resumed(filter); }
  };
  deeper_source deeper() { return {filter}; }
};

struct order_actions {
  void run(java25_grammar::action action, java25_order_value* top,
           java25_order_value* result) {
    run_java25_order_action(action, top, result);
  }
  struct deeper_actions {
    void run(java25_grammar::action action, java25_order_value* top,
             java25_order_value* result) {
      run_java25_order_action_deeper(action, top, result);
    }
  };
  deeper_actions deeper() { return {}; }
};

struct java25_actions {
  void run(java25_grammar::action action, java25_value* top,
           java25_value* result) {
    run_java25_action(action, top, result);
  }
  struct deeper_actions {
    void run(java25_grammar::action action, java25_value* top,
             java25_value* result) {
      run_java25_action_deeper(action, top, result);
    }
  };
  deeper_actions deeper() { return {}; }
};

struct level25_parse {
  parse_stacks<tables, java25_value, 10000, when_full::grow> stacks;
  chain_cache<tables> cache;
  filter_source source;
};
// The class-order parse's, made by a run's first one.  Its filter is its
// own, beside its stacks as the main parse's is, so that the loop reaches
// both from one base (reading the main parse's filter through a
// reference, --list-class-files took 1.3 % more instructions).
struct ordered_parse {
  parse_stacks<order_tables, java25_order_value, 10000, when_full::grow> stacks;
  chain_cache<order_tables> cache;
  order_source source;
};

}  // namespace

// Made by a run's first level-25 parse: the stacks and the filter's ring
// are large, and a run at level 1.1 should not carry them.  The kind
// tables are each run's own, so that no thread waits on another to make
// them.  Never freed: a worker stays until the process ends.
struct java25_parse_state : java25_part {
  kind_tables kinds;
  level25_parse parse;
  ordered_parse* order_parse;
  // The filter of the parse in progress, or of the last one.
  java25_filter* active_filter;
};

namespace {
java25_parse_state& state25() {
  return static_cast<java25_parse_state&>(java25_of_run());
}
level25_parse& parse() { return state25().parse; }
java25_filter& active_filter() { return *state25().active_filter; }
kind_tables& kinds() { return state25().kinds; }
}  // namespace

// The class-order parse, for a run that names class files; kept out of
// line so that the main loop stays its caller's only one.
[[gnu::noinline]] static int parse_ordered() {
  ordered_parse* order_parse = state25().order_parse;
  order_actions actions;
  return lalr_parse(order_parse->stacks, order_parse->cache,
                    order_parse->source, actions);
}

// Kept out of its caller, which also holds the 1.1 parse: that loop, with
// its actions inlined, is the one every 1.1 run spends its time in.
[[gnu::noinline]] static int parse25(bool keep_places) {
  parser_part* parser = parser_of_run();
  if (parser->java25 == nullptr) {
    java25_parse_state* made =
        ::new (alloc_checked(sizeof(java25_parse_state))) java25_parse_state();
    make_kind_tables(made->kinds);
    parser->java25 = made;
  }
  bool ordered = report_wants_class_order();
  if (ordered) {
    ordered_parse*& order_parse = state25().order_parse;
    if (order_parse == nullptr)
      order_parse =
          ::new (alloc_checked(sizeof(ordered_parse))) ordered_parse();
    state25().active_filter = &order_parse->source.filter;
  } else {
    state25().active_filter = &parse().source.filter;
  }
  java25_filter_start(active_filter(),
                      ordered ? would_shift<order_tables> : would_shift<tables>,
                      nullptr, keep_places,
                      report_wants_places() ? kinds().placed_filter : kinds().filter);
  active_filter().keep_bodies = report_wants_places();
  clear_recoveries();
  int status;
  if (ordered) {
    status = parse_ordered();
  } else {
    java25_actions actions;
    status = lalr_parse(parse().stacks, parse().cache, parse().source, actions);
  }
  clear_java25_actions();
  return status;
}

// Where the token the filter last handed on begins: it reads ahead.
static java_token_place stop_place25() {
  return java25_filter_last_place(active_filter());
}

const language_level java25_level = {"25", JAVA_LEVEL_25, parse25,
                                     stop_place25, &java25_main_rule};

java_token_place parse25_type_name_place() {
  return java25_filter_type_name_place(active_filter());
}

size_t parse25_brace_depth() {
  return java25_filter_brace_depth(active_filter());
}

java_token_place parse25_closed_at(size_t depth) {
  return java25_filter_closed_at(active_filter(), depth);
}

void parse25_watch_closes(size_t depth, int opens) {
  java25_filter_watch(parse().source.filter, depth, opens);
}

java_token_place parse25_main_name_place() {
  return java25_filter_main_name_place(active_filter());
}

