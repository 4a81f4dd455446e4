// Three table sets in one binary, all parsed by the one engine: the Java
// 1.1 grammar, a small grammar with a token filter that makes a keyword
// where the parser would shift it, and a grammar of six renamed copies of
// the 1.1 grammar, over 2,000 rules and 3,500 states, which must parse Java
// exactly as the 1.1 grammar does.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/input.h"
#include "base/input_seam.h"
#include "base/memory.h"
#include "engine/engine.h"
#include "engine/parser_run.h"
#include "grammars/big_grammar.h"
#include "grammars/calc_grammar.h"
#include "grammars/java11_grammar.h"
#include "lexer/scanner.h"

namespace {
std::vector<std::string> complaints;
}  // namespace

void syntax_complaint(const char* message) { complaints.push_back(message); }

namespace {

using java11 = java11_grammar::table_set;
using calc = calc_grammar::table_set;
using big = big_grammar::table_set;

static_assert(big::RULE_COUNT >= 2000 && big::STATE_COUNT >= 3500,
              "the big grammar is as big as a Java 25 grammar may be");

// The value cell: the scanner's is all these actions read.
union cell {
  token_value token;
};

// Records the name of each action run.
template <class G>
struct recording_actions {
  const char* const* names;  // the grammar's action_names
  std::vector<std::string> names_run;
  const char* const* mark_names = nullptr;  // the grammar's, if it has marks
  void run(typename G::action_type action, cell*, cell*) {
    names_run.push_back(names[static_cast<int>(action)]);
  }
  void mark(typename G::mark_type mark, cell*, cell*,
            const typename G::state_type*) {
    names_run.push_back(std::string("^") + mark_names[static_cast<int>(mark)]);
  }
};

// ---- The small grammar and its filter -----------------------------------

struct token {
  int raw_kind;
  const char* text;
};

// Hands out the tokens, the identifier "let" as LET_TK where the parser
// would shift that, and records each answer of the view and what it is
// told of recovery ("error 2": an error found at token 2, counted from 0;
// "resumed 3"; the end of input counts as one token more).
struct let_filter {
  std::vector<token> tokens;
  size_t next_index = 0;
  bool ended = false;
  int calls_after_end = 0;
  std::vector<bool> answers;
  std::vector<std::string> recovery;

  void note(const char* what) {
    recovery.push_back(std::string(what) + " " +
                       std::to_string(ended ? tokens.size() : next_index - 1));
  }
  void error_found() { note("error"); }
  void resumed() { note("resumed"); }

  int next(cell* value, const parse_view<calc>& view) {
    calls_after_end += ended;
    if (next_index == tokens.size()) {
      ended = true;
      return END_SYMBOL;
    }
    token t = tokens[next_index++];
    value->token.id_text = const_cast<char*>(t.text);
    int terminal = terminal_of_raw_kind<calc>(t.raw_kind);
    if (t.raw_kind == ID_TK && strcmp(t.text, "let") == 0) {
      bool keyword = view.would_shift(calc_grammar::symbol::LET_TK);
      answers.push_back(keyword);
      if (keyword) terminal = calc_grammar::symbol::LET_TK;
    }
    return terminal;
  }
};

token id(const char* text) { return {ID_TK, const_cast<char*>(text)}; }
const token number{INT_LIT_TK, ""}, plus{PLUS_TK, ""}, minus{MINUS_TK, ""},
    times{MULT_TK, ""}, assign{ASSIGN_TK, ""}, semicolon{SC_TK, ""},
    open{OP_TK, ""}, close{CP_TK, ""};

struct calc_case {
  const char* name;
  std::vector<token> tokens;
  std::vector<bool> answers;  // of would_shift, one per "let"
  std::vector<std::string> actions;
  int result, complaints;
  std::vector<std::string> recovery;
};

TEST(GrammarSets, AFilterMakesAKeywordWhereTheParserWouldShiftIt) {
  const calc_case cases[] = {
      {"a statement's start, also after the reductions that end the one "
       "before, and not after an operator",
       {id("let"), id("x"), assign, number, id("let"), id("y"), assign,
        id("x"), times, id("let")},
       {true, true, false},
       {"number", "assign", "variable", "variable", "multiply", "assign"},
       0, 0, {}},
      {"after an operator that the %map reads from two kinds",
       {number, minus, id("let"), semicolon, number, plus, number, semicolon},
       {false},
       {"number", "variable", "add", "show", "number", "number", "add", "show"},
       0, 0, {}},
      {"inside parentheses", {open, id("let"), close, semicolon}, {false},
       {"variable", "show"}, 0, 0, {}},
      {"a keyword the rest of the statement does not follow, recovered from",
       {id("let"), semicolon, number, semicolon}, {true},
       {"skip", "number", "show"}, 0, 1, {"error 1", "resumed 1"}},
      {"tokens dropped before the parse goes on, and a second error before "
       "three tokens are shifted: one error told, gone on from twice",
       {number, plus, close, close, semicolon, number, close, semicolon,
        number, semicolon},
       {},
       {"number", "skip", "number", "skip", "number", "show"}, 0, 1,
       {"error 2", "resumed 4", "resumed 7"}},
      {"errors three shifted tokens apart: both told",
       {number, plus, close, semicolon, number, semicolon, number, plus, close,
        semicolon},
       {},
       {"number", "skip", "number", "show", "number", "skip"}, 0, 2,
       {"error 2", "resumed 3", "error 8", "resumed 9"}},
      {"an error the parse never goes on from",
       {number, plus, close, number}, {}, {"number"}, 1, 1, {"error 2"}},
  };
  for (const calc_case& c : cases) {
    SCOPED_TRACE(c.name);
    complaints.clear();
    static parse_stacks<calc, cell> stacks;
    static chain_cache<calc> cache;
    let_filter filter;
    filter.tokens = c.tokens;
    recording_actions<calc> actions{calc_grammar::action_names, {}};
    EXPECT_EQ(lalr_parse(stacks, cache, filter, actions), c.result);
    EXPECT_EQ(filter.answers, c.answers);
    EXPECT_EQ(actions.names_run, c.actions);
    EXPECT_EQ(static_cast<int>(complaints.size()), c.complaints);
    EXPECT_EQ(filter.calls_after_end, 0);
    EXPECT_EQ(filter.recovery, c.recovery);
  }
}

// A shift whose target reduces at once meets the limit of stacks that stop
// as the push would: the parse stops before that reduction's action runs.
// In "(((1)))" on stacks of 16 the shift of the number reaches the limit
// under 13 parentheses, that of the last ")" under 12.
TEST(GrammarSets, AShiftThatReducesAtOnceStopsAtTheStackLimitAsAPushWould) {
  struct limit_case {
    int depth;
    int result;
    std::vector<std::string> actions;
  };
  const limit_case cases[] = {
      {11, 0, {"number", "show"}},
      {12, 2, {"number"}},
      {13, 2, {}},
  };
  for (const limit_case& c : cases) {
    SCOPED_TRACE(c.depth);
    complaints.clear();
    static parse_stacks<calc, cell, 16> stacks;
    static chain_cache<calc> cache;
    let_filter filter;
    filter.tokens.assign(c.depth, open);
    filter.tokens.push_back(number);
    filter.tokens.insert(filter.tokens.end(), c.depth, close);
    filter.tokens.push_back(semicolon);
    recording_actions<calc> actions{calc_grammar::action_names, {}};
    EXPECT_EQ(lalr_parse(stacks, cache, filter, actions), c.result);
    EXPECT_EQ(actions.names_run, c.actions);
    EXPECT_EQ(complaints.size(), c.result == 2 ? 1u : 0u);
  }
}

// ---- Java through the 1.1 grammar and through each copy -----------------

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void load(const std::string& bytes) {
  static bool set_up = false;
  if (!set_up) {
    static parser_run test_run = {};
    run = &test_run;
    scratch_pool_init();
    java_new_scan_context();
    set_up = true;
  }
  input_load(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  java_start_file();
}

// The scanner's tokens, after `first` when it is not END_SYMBOL.
template <class G>
struct scanner_source {
  int first;
  int next(cell* value, const parse_view<G>&) {
    if (first != END_SYMBOL) {
      int terminal = first;
      first = END_SYMBOL;
      return terminal;
    }
    return terminal_of_raw_kind<G>(java_lex(&value->token));
  }
  void error_found() {}
  void resumed() {}
};

template <class G>
std::vector<std::string> actions_run(const std::string& text, int first,
                                     const char* const* names,
                                     const char* const* mark_names, int* result) {
  static parse_stacks<G, cell> stacks;
  static chain_cache<G> cache;
  load(text);
  scanner_source<G> source{first};
  recording_actions<G> actions{names, {}, mark_names};
  *result = lalr_parse(stacks, cache, source, actions);
  return actions.names_run;
}

TEST(GrammarSets, EveryCopyOfTheBigGrammarParsesJavaAsTheJavaGrammarDoes) {
  complaints.clear();
  const int copies[] = {big_grammar::symbol::COPY1_TK, big_grammar::symbol::COPY6_TK};
  for (const char* file : {"Sorting.java", "events/EventQueue.java"}) {
    SCOPED_TRACE(file);
    std::string text = read_file(std::string(JDECLS_EXAMPLES_DIR "/") + file);
    ASSERT_FALSE(text.empty());
    int result = -1;
    std::vector<std::string> expected = actions_run<java11>(
        text, END_SYMBOL, java11_grammar::action_names,
        java11_grammar::mark_names, &result);
    ASSERT_EQ(result, 0);
    ASSERT_GT(expected.size(), 20u);
    EXPECT_NE(std::find(expected.begin(), expected.end(), "^class_name"),
              expected.end());
    for (int copy : copies) {
      EXPECT_EQ(actions_run<big>(text, copy, big_grammar::action_names,
                                 big_grammar::mark_names, &result),
                expected);
      EXPECT_EQ(result, 0);
    }
  }
  EXPECT_TRUE(complaints.empty());
}

}  // namespace
