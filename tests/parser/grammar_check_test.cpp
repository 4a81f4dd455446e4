// What the builder reads, what it refuses, and how it names the line at fault.
#include <gtest/gtest.h>

#include "lalr/lalr.h"

namespace {

// Feeds small grammars, written as strings, to read_grammar and, where a test needs tables, passes
// the result on to build_parser_tables. Faulty texts must be refused with a message; a grammar
// with a conflict is still read successfully, and the conflict shows up later in the tables.
// Symbols are numbers that index symbol_names, terminals before nonterminals, and the tests check
// rules through these numbers. The reported errors are joined into one text here, both to search
// it and to print it on failure.
std::string all_errors(const std::vector<std::string>& errors) {
  std::string text;
  for (const std::string& e : errors) text += e + "\n";
  return text;
}

// Returns the symbol's number, which is its index in symbol_names, or -1 if the name is absent. An
// absent name thus makes a comparison fail instead of indexing out of range.
int symbol_of(const std::string& name, const grammar& g) {
  for (size_t s = 0; s < g.symbol_names.size(); ++s)
    if (g.symbol_names[s] == name) return static_cast<int>(s);
  return -1;
}

// The message may be just part of an error, and other errors may be reported beside it.
struct bad_grammar {
  const char* name;
  const char* text;
  const char* message;  // must occur in the reported errors
};

// The declarations every case below starts with.
const std::string head = "%grammar t\n%token ID_TK SC_TK IF_TK ELSE_TK\n";

TEST(GrammarCheck, RefusesBadGrammarsNamingTheLine) {
  const bad_grammar cases[] = {
      {"no_colon", "goal ID_TK\n", "t.grammar:3: expected one left-side name"},
      {"unknown_token", "goal: item\nitem: IDENT_TK\n",
       "t.grammar:4: item: IDENT_TK: unknown token IDENT_TK"},
      {"nonterminal_without_rules", "goal: item SC_TK\ngoal: other\n",
       "t.grammar:3: goal: item SC_TK: nonterminal item has no rules"},
      {"token_on_left", "goal: ID_TK\nSC_TK: ID_TK\n",
       "t.grammar:4: SC_TK: ID_TK: left side SC_TK is a token"},
      {"unreachable", "goal: ID_TK\norphan: SC_TK\n",
       "orphan: SC_TK: nonterminal orphan is not reachable from goal"},
      {"unproductive", "goal: ID_TK\ngoal: loop\nloop: loop SC_TK\n",
       "t.grammar:5: loop: loop SC_TK: nonterminal loop derives no string"},
      {"mid_rule_not_before_its_rule", "goal: ID_TK @m SC_TK\n@m:\n",
       "mid-rule symbol @m must have an empty right side"},
      {"empty_file", "# nothing\n\n", "the grammar has no rules"},
      {"action_mark_inside", "goal: ID_TK {act} SC_TK\n",
       "t.grammar:3: bad symbol name '{act}'"},
      {"rule_number_kept", "1 goal: ID_TK\n", "expected one left-side name"},
      {"unknown_declaration", "%tokens X_TK\ngoal: ID_TK\n",
       "t.grammar:3: unknown declaration %tokens"},
      {"terminal_declared_twice", "%token SC_TK\ngoal: ID_TK\n",
       "terminal SC_TK declared twice"},
      {"map_to_undeclared", "%map MOD_TK: PUBLIC_TK\ngoal: ID_TK\n",
       "%map target MOD_TK is no declared terminal"},
      {"raw_kind_mapped_twice",
       "%map ID_TK: NAME_TK\n%map SC_TK: NAME_TK\ngoal: ID_TK\n",
       "raw kind NAME_TK mapped twice"},
      {"start_no_nonterminal", "%start SC_TK\ngoal: ID_TK\n",
       "t.grammar:3: %start names no nonterminal: SC_TK"},
  };
  for (const bad_grammar& c : cases) {
    // Each case gets a fresh grammar and error list, so a message left by an earlier case cannot
    // satisfy a later one.
    grammar g;
    std::vector<std::string> errors;
    EXPECT_FALSE(read_grammar(head + c.text, "t.grammar", g, errors)) << c.name;
    EXPECT_NE(all_errors(errors).find(c.message), std::string::npos)
        << c.name << ": got\n" << all_errors(errors);
  }
  // This text does without head, because head would supply the %grammar line whose absence is
  // tested.
  grammar g;
  std::vector<std::string> errors;
  EXPECT_FALSE(read_grammar("%token ID_TK\ngoal: ID_TK\n", "t.grammar", g, errors));
  EXPECT_NE(all_errors(errors).find("no %grammar name"), std::string::npos);
}

TEST(GrammarCheck, ReadsDeclarationsMidRuleSymbolsAndActionNames) {
  grammar g;
  std::vector<std::string> errors;
  ASSERT_TRUE(read_grammar("%grammar small  # comment\n"
                           "%token ID_TK\n"
                           "%token SC_TK MOD_TK\n"
                           "%map MOD_TK: PUBLIC_TK STATIC_TK\n"
                           "goal: decl  # comment\n"
                           "@m:  {begin}\n"
                           "decl: ID_TK @m body {end}  # kept\n"
                           "body: SC_TK\n"
                           "body: MOD_TK error  {end}\n",
                           "t.grammar", g, errors))
      << all_errors(errors);
  EXPECT_EQ(g.name, "small");
  int first = g.first_nonterminal;
  // The three declared tokens take the first terminal numbers in order, so nonterminals start at
  // +3. PUBLIC_TK and STATIC_TK, named only in %map, get no number.
  ASSERT_EQ(first, FIRST_TERMINAL_SYMBOL + 3);
  EXPECT_EQ(g.symbol_names[FIRST_TERMINAL_SYMBOL + 2], "MOD_TK");
  // Nonterminals are numbered as they first appear on either side of a rule: goal, decl, @m, body.
  // So decl comes before @m, although the rule for @m is written first. The assertion also guards
  // the indexing below.
  ASSERT_EQ(g.symbol_names.size(), size_t(first + 4));
  EXPECT_EQ(g.symbol_names[first + 1], "decl");
  EXPECT_EQ(g.symbol_names[first + 2], "@m");
  EXPECT_EQ(g.start, first);
  // Rules count from 1 in file order, so rules[3] is the decl line, the seventh of the text.
  EXPECT_EQ(g.rules[3].right,
            (std::vector<int>{symbol_of("ID_TK", g), first + 2, first + 3}));
  EXPECT_EQ(g.rules[5].right,
            (std::vector<int>{symbol_of("MOD_TK", g), ERROR_SYMBOL}));
  EXPECT_TRUE(g.rules[2].right.empty());
  EXPECT_EQ(g.rules[3].line, 7);
  EXPECT_EQ(g.action_names, (std::vector<std::string>{"begin", "end"}));
  // Entry 0 is only a filler, as the loop starts at rule 1. Action names are numbered at first
  // use: begin is 0 and end is 1. Rules 3 and 5 both name end and share its number; -1 marks a
  // rule without an action.
  const int action[] = {-1, -1, 0, 1, -1, 1};
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(g.rules[r].action, action[r]) << r;
    EXPECT_EQ(g.rules[r].has_action, action[r] >= 0) << r;
  }
  // One %map line yields an entry for each raw kind it lists, here two for the same terminal.
  ASSERT_EQ(g.raw_maps.size(), 2u);
  EXPECT_EQ(g.raw_maps[1].raw_kind, "STATIC_TK");
  EXPECT_EQ(g.raw_maps[1].terminal, symbol_of("MOD_TK", g));

  // %start names a start symbol other than the first rule's left side.
  ASSERT_TRUE(read_grammar("%grammar s\n%token ID_TK\n%start goal\n"
                           "item: ID_TK\ngoal: item item\n",
                           "t.grammar", g, errors))
      << all_errors(errors);
  EXPECT_EQ(g.start, symbol_of("goal", g));
  parser_tables t;
  build_parser_tables(g, t);
  EXPECT_TRUE(t.conflicts.empty());
  // Moving from state 0 over the start symbol must lead to the state two below final_state, so
  // this checks the numbering of the last states as well as the start symbol.
  EXPECT_EQ(transition_target(t, 0, g.start), t.final_state - 2);
}

// The message is compared in full, state numbers included, so a change in how states are numbered
// shows up here too.
struct conflicting_grammar {
  const char* name;
  const char* text;
  const char* message;
  int shift_reduce, reduce_reduce;
};

TEST(Conflicts, AreReportedWithTheRulesInvolved) {
  const conflicting_grammar cases[] = {
      {"dangling_else",
       "statement: IF_TK ID_TK statement\n"
       "statement: IF_TK ID_TK statement ELSE_TK statement\n"
       "statement: SC_TK\n",
       "line 3: state 4: shift/reduce conflict on ELSE_TK: shift to state 5 "
       "or reduce by statement: IF_TK ID_TK statement",
       1, 0},
      {"two_readings",
       "goal: a\ngoal: b\na: ID_TK\nb: ID_TK\n",
       "line 6: state 1: reduce/reduce conflict on $: reduce by a: ID_TK "
       "(line 5) or reduce by b: ID_TK",
       0, 1},
  };
  for (const conflicting_grammar& c : cases) {
    grammar g;
    std::vector<std::string> errors;
    // Tokens of head that a case never uses are no error: "two_readings" uses ID_TK alone and must
    // still be read.
    ASSERT_TRUE(read_grammar(head + c.text, "t.grammar", g, errors)) << c.name;
    parser_tables t;
    build_parser_tables(g, t);
    EXPECT_EQ(t.shift_reduce_conflicts, c.shift_reduce) << c.name;
    EXPECT_EQ(t.reduce_reduce_conflicts, c.reduce_reduce) << c.name;
    // Must hold before conflicts[0] is read; a failure here ends the whole test, not just this
    // case.
    ASSERT_EQ(t.conflicts.size(), 1u) << c.name;
    EXPECT_EQ(t.conflicts[0], c.message) << c.name;
  }
}

}  // namespace
