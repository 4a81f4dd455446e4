// What the builder refuses, and how it names the rule at fault.
#include <gtest/gtest.h>

#include "parser/builder/lalr.h"

namespace {

std::string all_errors(const std::vector<std::string>& errors) {
  std::string text;
  for (const std::string& e : errors) text += e + "\n";
  return text;
}

int symbol_of(const std::string& name, const grammar& g) {
  for (size_t s = 0; s < g.symbol_names.size(); ++s)
    if (g.symbol_names[s] == name) return static_cast<int>(s);
  return -1;
}

struct bad_grammar {
  const char* name;
  const char* text;
  const char* message;  // must occur in the reported errors
};

TEST(GrammarCheck, RefusesBadGrammarsNamingTheRule) {
  const bad_grammar cases[] = {
      {"numbering_gap", "1 goal: item\n2 item: ID_TK\n4 item: SC_TK\n",
       "t.grammar:3: rule 4: expected rule 3 here"},
      {"numbering_from_zero", "0 goal: ID_TK\n", "rule 0: expected rule 1"},
      {"no_number", "goal: ID_TK\n", "t.grammar:1: a rule line starts"},
      {"no_colon", "1 goal ID_TK\n", "rule 1: expected one left-side name"},
      {"unknown_token", "1 goal: item\n2 item: IDENT_TK\n",
       "rule 2: unknown token IDENT_TK"},
      {"nonterminal_without_rules", "1 goal: item SC_TK\n2 goal: other\n",
       "rule 1: nonterminal item has no rules"},
      {"token_on_left", "1 goal: ID_TK\n2 SC_TK: ID_TK\n",
       "rule 2: left side SC_TK is a token"},
      {"unreachable", "1 goal: ID_TK\n2 orphan: SC_TK\n",
       "rule 2: nonterminal orphan is not reachable from goal"},
      {"unproductive", "1 goal: ID_TK\n2 goal: loop\n3 loop: loop SC_TK\n",
       "rule 3: nonterminal loop derives no string of tokens"},
      {"mid_rule_not_before_its_rule",
       "1 goal: ID_TK @1 SC_TK\n2 @1:\n",
       "rule 2: mid-rule symbol @1 must have an empty right side"},
      {"empty_file", "# nothing\n\n", "the grammar has no rules"},
      {"action_mark_inside", "1 goal: ID_TK {action} SC_TK\n",
       "rule 1: bad symbol name '{action}'"},
  };
  for (const bad_grammar& c : cases) {
    grammar g;
    std::vector<std::string> errors;
    EXPECT_FALSE(read_grammar(c.text, "t.grammar", g, errors)) << c.name;
    EXPECT_NE(all_errors(errors).find(c.message), std::string::npos)
        << c.name << ": got\n" << all_errors(errors);
  }
}

TEST(GrammarCheck, NumbersMidRuleSymbolAfterItsEnclosingRuleAndReadsActionMarks) {
  grammar g;
  std::vector<std::string> errors;
  ASSERT_TRUE(read_grammar("1 goal: decl  # comment\n"
                           "2 @1:  {action}\n"
                           "3 decl: ID_TK @1 body {action}  # kept\n"
                           "4 body: SC_TK\n"
                           "5 body: error\n",
                           "t.grammar", g, errors))
      << all_errors(errors);
  int first = g.first_nonterminal;
  ASSERT_EQ(g.symbol_names.size(), size_t(first + 4));
  EXPECT_EQ(g.symbol_names[first + 1], "decl");
  EXPECT_EQ(g.symbol_names[first + 2], "@1");
  EXPECT_EQ(g.rules[3].right,
            (std::vector<int>{symbol_of("ID_TK", g), first + 2, first + 3}));
  EXPECT_EQ(g.rules[5].right, std::vector<int>{ERROR_SYMBOL});
  EXPECT_TRUE(g.rules[2].right.empty());
  const bool marked[] = {false, false, true, true, false, false};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(g.rules[r].has_action, marked[r]) << r;
}

struct conflicting_grammar {
  const char* name;
  const char* text;
  const char* message;
  int shift_reduce, reduce_reduce;
};

TEST(Conflicts, AreReportedWithTheRulesInvolved) {
  const conflicting_grammar cases[] = {
      {"dangling_else",
       "1 statement: IF_TK ID_TK statement\n"
       "2 statement: IF_TK ID_TK statement ELSE_TK statement\n"
       "3 statement: SC_TK\n",
       "rule 1: state 4: shift/reduce conflict on ELSE_TK: shift to state 5 "
       "or reduce by rule 1 (statement: IF_TK ID_TK statement)",
       1, 0},
      {"two_readings",
       "1 goal: a\n2 goal: b\n3 a: ID_TK\n4 b: ID_TK\n",
       "rule 4: state 1: reduce/reduce conflict on $: rule 3 (a: ID_TK) or "
       "reduce by rule 4 (b: ID_TK)",
       0, 1},
  };
  for (const conflicting_grammar& c : cases) {
    grammar g;
    std::vector<std::string> errors;
    ASSERT_TRUE(read_grammar(c.text, "t.grammar", g, errors)) << c.name;
    parser_tables t;
    build_parser_tables(g, t);
    EXPECT_EQ(t.shift_reduce_conflicts, c.shift_reduce) << c.name;
    EXPECT_EQ(t.reduce_reduce_conflicts, c.reduce_reduce) << c.name;
    ASSERT_EQ(t.conflicts.size(), 1u) << c.name;
    EXPECT_EQ(t.conflicts[0], c.message) << c.name;
  }
}

}  // namespace
