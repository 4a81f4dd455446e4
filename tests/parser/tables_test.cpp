// The compiled tables of the Java 1.1 grammar against a fresh in-memory build
// from the grammar file: first that the build step compiled exactly what the
// builder makes, then that the packed tables, read by the lookups the engine
// uses, give the actions and gotos of the unpacked LALR(1) automaton.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <tuple>
#include <sstream>

#include "grammars/java11_grammar.h"
#include "lalr/lalr.h"

using namespace java11_grammar;

namespace {

// The packed lookups.  The action of `state` on terminal `symbol`: > 0 shift
// (FINAL_STATE: accept), < 0 reduce by minus the rule, 0 syntax error.
int packed_action(int state, int symbol) {
  int entry;
  if (packed_find<table_set>(state_row_base[state], symbol, &entry)) return entry;
  return -state_default_rule[state];
}

// The goto of `from_state` on nonterminal FIRST_NONTERMINAL + `nonterminal`.
int packed_goto(int from_state, int nonterminal) {
  int target;
  if (packed_find<table_set>(nonterminal_column_base[nonterminal], from_state,
                             &target))
    return target;
  return nonterminal_default_state[nonterminal];
}

bool has_action(int rule) { return rule_action[rule] != action::none; }

struct built {
  grammar g;
  parser_tables t;
};

const built& java_tables() {
  static const built b = [] {
    built result;
    std::ifstream in(JDECLS_GRAMMAR_FILE);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    EXPECT_TRUE(read_grammar(text.str(), "java.grammar", result.g, errors));
    for (const std::string& e : errors) ADD_FAILURE() << e;
    build_parser_tables(result.g, result.t);
    return result;
  }();
  return b;
}

int symbol_named(const grammar& g, const std::string& name) {
  for (size_t s = 0; s < g.symbol_names.size(); ++s)
    if (g.symbol_names[s] == name) return static_cast<int>(s);
  ADD_FAILURE() << "no symbol " << name;
  return -1;
}

// The rule whose text is `text` ("left: right..."), found by its text.
int rule_with_text(const grammar& g, const std::string& text) {
  for (size_t r = 1; r < g.rules.size(); ++r)
    if (rule_text(g, static_cast<int>(r)) == text) return static_cast<int>(r);
  ADD_FAILURE() << "no rule " << text;
  return -1;
}

// The state whose kernel holds the item, or -1.
int state_with_item(const parser_tables& t, int rule, int dot) {
  for (int s = 0; s < t.state_count; ++s)
    for (const lr_item& item : t.kernels[s])
      if (item.rule == rule && item.dot == dot) return s;
  return -1;
}

// The row entry of the compiled tables for (state, symbol), if any.
bool row_entry(int state, int symbol, int& entry) {
  return packed_find<table_set>(state_row_base[state], symbol, &entry);
}

template <typename T>
std::vector<int> as_ints(const T* values, size_t count) {
  return std::vector<int>(values, values + count);
}

TEST(CompiledTables, AreWhatTheBuilderMakesFromTheGrammarFile) {
  const built& b = java_tables();
  ASSERT_EQ(b.t.state_count, STATE_COUNT);
  ASSERT_EQ(b.t.packed_keys.size(), size_t{PACKED_LAST + 1});
  EXPECT_EQ(as_ints(state_default_rule, STATE_COUNT), b.t.state_default_rule);
  EXPECT_EQ(as_ints(state_row_base, STATE_COUNT), b.t.state_row_base);
  EXPECT_EQ(as_ints(nonterminal_default_state, NONTERMINAL_COUNT),
            b.t.nonterminal_default_state);
  EXPECT_EQ(as_ints(nonterminal_column_base, NONTERMINAL_COUNT),
            b.t.nonterminal_column_base);
  EXPECT_EQ(as_ints(packed_entries, PACKED_LAST + 1), b.t.packed_entries);
  EXPECT_EQ(as_ints(packed_keys, PACKED_LAST + 1), b.t.packed_keys);
  for (int r = 1; r <= RULE_COUNT; ++r) {
    EXPECT_EQ(rule_left_side[r], b.g.rules[r].left) << "rule " << r;
    EXPECT_EQ(rule_length[r], b.g.rules[r].right.size()) << "rule " << r;
    const std::string name = b.g.rules[r].has_action
                                 ? b.g.action_names[b.g.rules[r].action]
                                 : "none";
    EXPECT_EQ(action_names[static_cast<int>(rule_action[r])], name) << "rule " << r;
  }
  EXPECT_EQ(rule_left_side[0] + rule_length[0], 0);
  EXPECT_EQ(ACTION_COUNT, static_cast<int>(b.g.action_names.size()));
  EXPECT_EQ(START_SYMBOL, b.g.start);
  EXPECT_EQ(symbol::MODIFIER_TK, symbol_named(b.g, "MODIFIER_TK"));
  EXPECT_EQ(symbol::NULL_TK, FIRST_NONTERMINAL - 1);
}

TEST(CompiledTables, MapRawKindsToTerminalsAsTheMapLinesSay) {
  const grammar& g = java_tables().g;
  EXPECT_EQ(symbol_of_raw_kind.symbol[0], END_SYMBOL);
  // No raw kind is the parser's own error token.
  for (int code : {1, 255, 256, 257})
    EXPECT_EQ(symbol_of_raw_kind.symbol[code], UNDEFINED_SYMBOL) << code;
  const std::pair<int, const char*> read_as[] = {
      {PLUS_TK, "PLUS_TK"},         {NULL_TK, "NULL_TK"},
      {PAD_TK, "PAD_TK"},           {PUBLIC_TK, "MODIFIER_TK"},
      {NATIVE_TK, "MODIFIER_TK"},   {ABSTRACT_TK, "MODIFIER_TK"},
      {BYTE_TK, "INTEGRAL_TK"},     {CHAR_TK, "INTEGRAL_TK"},
      {DOUBLE_TK, "FP_TK"},         {TRUE_TK, "BOOL_LIT_TK"},
      {FALSE_TK, "BOOL_LIT_TK"},    {BOOLEAN_TK, "BOOLEAN_TK"}};
  for (const auto& [code, terminal] : read_as) {
    EXPECT_EQ(symbol_of_raw_kind.symbol[code], symbol_named(g, terminal)) << code;
    EXPECT_STREQ(symbol_names[symbol_of_raw_kind.symbol[code]], terminal) << code;
  }
  // A terminal that a %map line targets reads only the kinds it lists.
  for (int code : {MODIFIER_TK, INTEGRAL_TK, FP_TK, BOOL_LIT_TK})
    EXPECT_EQ(symbol_of_raw_kind.symbol[code], UNDEFINED_SYMBOL) << code;
}

TEST(SymbolNumbering, PutsEnclosingRuleBeforeMidRuleSymbols) {
  const grammar& g = java_tables().g;
  ASSERT_EQ(static_cast<int>(g.symbol_names.size()), SYMBOL_COUNT);
  EXPECT_EQ(g.first_nonterminal, FIRST_NONTERMINAL);
  const std::pair<int, const char*> expected[] = {
      {3, "PLUS_TK"},           {109, "NULL_TK"},
      {110, "goal"},            {111, "literal"},
      {112, "type"},            {131, "modifiers"},
      {132, "class_declaration"}, {133, "@modified_class_header"},
      {134, "@class_header"},   {135, "super"},
      {SYMBOL_COUNT - 2, "expression"}, {SYMBOL_COUNT - 1, "constant_expression"}};
  for (const auto& [number, name] : expected)
    EXPECT_EQ(g.symbol_names[number], name) << number;
  int rule = rule_with_text(g, "class_declaration: modifiers CLASS_TK identifier "
                                 "super interfaces @modified_class_header class_body");
  ASSERT_GT(rule, 1);
  EXPECT_EQ(rule_text(g, rule - 1), "@modified_class_header:");
}

// Every (state, token) pair, looked up as the engine does, gives the LALR(1)
// action, except that an error entry becomes the default reduction.
TEST(PackedTables, GiveTheLalrActionForEveryStateAndToken) {
  const parser_tables& t = java_tables().t;
  int filled_by_default = 0;
  for (int s = 0; s < STATE_COUNT; ++s) {
    for (int x = 0; x < FIRST_NONTERMINAL; ++x) {
      int lalr = t.actions[s][x];
      int packed = packed_action(s, x);
      if (lalr == 0 && t.state_default_rule[s] != 0) {
        EXPECT_EQ(packed, -t.state_default_rule[s]) << s << " " << x;
        ++filled_by_default;
      } else {
        EXPECT_EQ(packed, lalr) << "state " << s << " symbol " << x;
      }
    }
  }
  EXPECT_GT(filled_by_default, 0);
}

TEST(PackedTables, GiveEveryGotoOfTheAutomaton) {
  const parser_tables& t = java_tables().t;
  int gotos = 0;
  for (int s = 0; s < STATE_COUNT; ++s) {
    for (auto [x, target] : t.transitions[s]) {
      if (x < FIRST_NONTERMINAL) continue;
      EXPECT_EQ(packed_goto(s, x - FIRST_NONTERMINAL), target) << "state " << s << " symbol " << x;
      ++gotos;
    }
  }
  EXPECT_GT(gotos, 0);
}

TEST(PackedTables, NeverMatchUndefinedOrOutOfRangeSymbols) {
  for (int s = 0; s < STATE_COUNT; ++s) {
    int entry;
    EXPECT_FALSE(row_entry(s, 2, entry)) << "state " << s;
    EXPECT_FALSE(row_entry(s, SYMBOL_COUNT, entry)) << "state " << s;
  }
}

TEST(PackedTables, AcceptByTwoShiftsOfEndOfInput) {
  const grammar& g = java_tables().g;
  // The three end states come last: goal's, then two for end of input.
  EXPECT_EQ(nonterminal_default_state[START_SYMBOL - FIRST_NONTERMINAL],
            FINAL_STATE - 2);
  EXPECT_EQ(state_default_rule[0], rule_with_text(g, "compilation_unit:"));
  const std::pair<int, int> end_states[] = {{FINAL_STATE - 2, FINAL_STATE - 1},
                                            {FINAL_STATE - 1, FINAL_STATE}};
  for (auto [state, target] : end_states) {
    EXPECT_EQ(state_default_rule[state], 0) << state;
    int entry = 0;
    ASSERT_TRUE(row_entry(state, 0, entry)) << state;
    EXPECT_EQ(entry, target);
    for (int x = 1; x < FIRST_NONTERMINAL; ++x)
      EXPECT_FALSE(row_entry(state, x, entry)) << state << " " << x;
  }
  EXPECT_EQ(state_row_base[FINAL_STATE], NO_ROW);
}

TEST(PackedTables, ShiftErrorOnlyWhereTheTwoRecoveryRulesResume) {
  const grammar& g = java_tables().g;
  const parser_tables& t = java_tables().t;
  std::set<int> expected{
      state_with_item(t, rule_with_text(g, "synchronized_statement: synchronized "
                                           "OP_TK expression CP_TK error"), 4),
      state_with_item(t, rule_with_text(g, "argument_list: argument_list C_TK error"),
                      2)};
  ASSERT_EQ(expected.size(), 2u);
  std::set<int> shifting;
  for (int s = 0; s < STATE_COUNT; ++s) {
    int entry;
    if (!row_entry(s, ERROR_SYMBOL, entry)) continue;
    shifting.insert(s);
    EXPECT_GT(entry, 0) << s;
    EXPECT_NE(entry, FINAL_STATE) << s;
  }
  EXPECT_EQ(shifting, expected);
}

// After a name at the start of a block statement, the postfix expression's
// rule (on ++ and --) and the left-hand side's (on = and the compound
// assignments) each cover two tokens: the rule written first is the
// default and the other stays in the row.
TEST(DefaultReductions, BreakATieByTheEarlierRule) {
  const built& b = java_tables();
  int name = symbol_named(b.g, "name");
  int postfix = rule_with_text(b.g, "postfix_expression: name");
  int left_hand_side = rule_with_text(b.g, "left_hand_side: name");
  ASSERT_LT(postfix, left_hand_side);
  const int block_starts[] = {
      state_with_item(b.t, rule_with_text(b.g, "block: OCB_TK block_statements CCB_TK"), 1),
      state_with_item(b.t, rule_with_text(b.g, "constructor_body: OCB_TK "
                                               "block_statements CCB_TK"), 1)};
  std::set<int> tie_states;
  for (int start : block_starts) {
    ASSERT_GE(start, 0);
    tie_states.insert(transition_target(b.t, start, name));
  }
  ASSERT_EQ(tie_states.size(), 2u);

  for (int s = 0; s < STATE_COUNT; ++s) {
    const std::vector<int>& actions = b.t.actions[s];
    long by_postfix = std::count(actions.begin(), actions.end(), -postfix);
    long by_left = std::count(actions.begin(), actions.end(), -left_hand_side);
    if (by_postfix != by_left || by_postfix == 0) continue;
    EXPECT_TRUE(tie_states.count(s)) << "unexpected tie in state " << s;
    tie_states.erase(s);
    EXPECT_EQ(by_postfix, 2);
    EXPECT_EQ(state_default_rule[s], postfix);
    int assign = symbol_named(b.g, "ASSIGN_TK");
    int incr = symbol_named(b.g, "INCR_TK");
    int entry;
    EXPECT_TRUE(row_entry(s, assign, entry) && entry == -left_hand_side) << s;
    EXPECT_FALSE(row_entry(s, incr, entry)) << s;
  }
  EXPECT_TRUE(tie_states.empty()) << "a state without the tie";
}

bool is_plain_unit(int rule) {
  return rule_length[rule] == 1 && !has_action(rule);
}

// The state a push onto `below` lands in, from the packed tables alone:
// past every state whose only action is a reduction by a rule of one
// symbol without a grammar action.
int packed_landing(int below, int state) {
  while (state_row_base[state] == NO_ROW) {
    int rule = state_default_rule[state];
    if (rule == 0 || rule_length[rule] != 1 || has_action(rule)) break;
    state = packed_goto(below, rule_left_side[rule] - FIRST_NONTERMINAL);
  }
  return state;
}

// Every entry of the unfolded form is the packed lookup, a push being
// pointed at its landing state; so the engine, which reads only the
// unfolded form, takes the steps the packed tables give.
TEST(DenseTables, GiveThePackedLookupOfEveryStateAndSymbol) {
  // The engine indexes a row by the terminal of a raw kind.
  for (int code = 1; code < RAW_KIND_LIMIT; ++code)
    ASSERT_LT(symbol_of_raw_kind.symbol[code], FIRST_NONTERMINAL) << code;
  int landed = 0;
  int reduced_at_once = 0;
  for (int s = 0; s < STATE_COUNT; ++s) {
    for (int column = 0; column < FIRST_NONTERMINAL; ++column) {
      int expected = packed_action(s, column);
      if (expected > 0 && expected != FINAL_STATE) {
        int landing = packed_landing(s, expected);
        landed += landing != expected;
        expected = landing;
      }
      int dense = dense_actions[column * STATE_COUNT + s];
      // A syntax error is none of the packed tables' states.
      if (expected == 0) {
        ASSERT_EQ(dense, SYNTAX_ERROR) << "state " << s << " column " << column;
        continue;
      }
      bool marked = dense > FINAL_STATE && dense < SYNTAX_ERROR;
      if (marked) {
        ASSERT_LT(dense, FINAL_STATE + 1 + MARKED_SHIFT_COUNT);
        dense = marked_shifts[dense - FINAL_STATE - 1].target;
      }
      if (expected > 0 && expected != FINAL_STATE) {
        // The shifts the next read follows at once are those of ordinary
        // terminals into a state with a row; of the others, the unmarked
        // ones of ordinary terminals into a state whose default rule has
        // symbols name that rule instead of their target.
        bool read_next = column >= FIRST_TERMINAL_SYMBOL &&
                         state_row_base[expected] != NO_ROW;
        int rule = state_default_rule[expected];
        bool then_reduce = !marked && !read_next &&
                           column >= FIRST_TERMINAL_SYMBOL && rule != 0 &&
                           rule_length[rule] > 0;
        ASSERT_EQ(dense >= SHIFT_THEN_REDUCE, then_reduce)
            << "state " << s << " column " << column;
        if (then_reduce) {
          ASSERT_LT(dense, READ_TOKEN);
          ASSERT_EQ(dense - SHIFT_THEN_REDUCE, rule)
              << "state " << s << " column " << column;
          ++reduced_at_once;
          continue;
        }
        ASSERT_EQ(dense < SHIFT_WITHOUT_READ, read_next)
            << "state " << s << " column " << column;
        if (!read_next) dense -= SHIFT_WITHOUT_READ;
      }
      if (expected < 0) {
        // A reduction by a plain unit rule is told apart.
        ASSERT_EQ(dense <= -PLAIN_UNIT_REDUCTION, is_plain_unit(-expected))
            << "state " << s << " column " << column;
        dense = -reduction_rule(dense);
      }
      ASSERT_EQ(dense, expected) << "state " << s << " column " << column;
    }
    for (int n = 0; n < NONTERMINAL_COUNT; ++n)
      ASSERT_EQ(dense_gotos[n * STATE_COUNT + s],
                packed_landing(s, packed_goto(s, n)))
          << "state " << s << " nonterminal " << n;
    int without_token =
        state_row_base[s] == NO_ROW ? -state_default_rule[s] : READ_TOKEN;
    if (without_token == 0) without_token = SYNTAX_ERROR;
    if (without_token < 0 && is_plain_unit(state_default_rule[s]))
      without_token -= PLAIN_UNIT_REDUCTION;
    ASSERT_EQ(dense_actions[NO_TOKEN_COLUMN * STATE_COUNT + s], without_token)
        << "state " << s;
  }
  EXPECT_GT(landed, 0);
  EXPECT_GT(reduced_at_once, 0);
  for (int r = 1; r <= RULE_COUNT; ++r) {
    const rule_record& record = rule_records[r];
    EXPECT_EQ(record.length, rule_length[r]) << "rule " << r;
    EXPECT_EQ(record.goto_base,
              (rule_left_side[r] - FIRST_NONTERMINAL) * STATE_COUNT) << r;
    int kind = has_action(r)           ? RULE_WITH_ACTION
               : rule_length[r] == 1 ? RULE_PLAIN_UNIT
                                     : RULE_PLAIN;
    EXPECT_EQ(record.kind, kind) << "rule " << r;
    EXPECT_EQ(record.action, static_cast<int>(rule_action[r])) << "rule " << r;
  }
}

}  // namespace

namespace {

// The marks of the grammar file, as (rule text, dot, mark): a kernel item
// with the dot at a mark.
struct marked_place {
  const char* rule;
  int dot;
  mark which;
  const char* terminal;  // the one whose shift passes it
};

const marked_place marked_places[] = {
    {"class_declaration: modifiers CLASS_TK identifier super interfaces "
     "@modified_class_header class_body",
     2, mark::modified_class_name, "ID_TK"},
    {"class_declaration: CLASS_TK identifier super interfaces @class_header "
     "class_body",
     1, mark::class_name, "ID_TK"},
    {"interface_declaration: INTERFACE_TK identifier interface_body", 1,
     mark::interface_name, "ID_TK"},
    {"interface_declaration: INTERFACE_TK identifier extends_interfaces "
     "interface_body",
     1, mark::interface_name, "ID_TK"},
    {"interface_declaration: modifiers INTERFACE_TK identifier interface_body",
     2, mark::modified_interface_name, "ID_TK"},
    {"interface_declaration: modifiers INTERFACE_TK identifier "
     "extends_interfaces interface_body",
     2, mark::modified_interface_name, "ID_TK"},
    {"class_instance_creation_expression: NEW_TK class_type OP_TK "
     "argument_list CP_TK class_body",
     5, mark::anonymous_body, "OCB_TK"},
    {"class_instance_creation_expression: NEW_TK class_type OP_TK CP_TK "
     "class_body",
     4, mark::anonymous_body, "OCB_TK"},
    {"class_instance_creation_expression: something_dot_new identifier OP_TK "
     "CP_TK class_body",
     4, mark::anonymous_body, "OCB_TK"},
    {"class_instance_creation_expression: something_dot_new identifier OP_TK "
     "argument_list CP_TK class_body",
     5, mark::anonymous_body, "OCB_TK"},
};

// The marks add nothing to the tables: the figures are those of the rules
// alone, and the only shifts that run a mark are those that pass one, each
// a shift of the packed tables.
TEST(MarkedShifts, AreTheShiftsThatPassEachMarkAndNoOthers) {
  const built& b = java_tables();
  EXPECT_EQ(STATE_COUNT, 602);
  EXPECT_EQ(FINAL_STATE, 601);
  EXPECT_EQ(PACKED_LAST, 3150);
  EXPECT_EQ(RULE_COUNT, 343);
  EXPECT_EQ(SYMBOL_COUNT, 253);
  std::set<std::tuple<int, int, int>> expected;  // (state, terminal, mark)
  for (const marked_place& m : marked_places) {
    int state = state_with_item(b.t, rule_with_text(b.g, m.rule), m.dot);
    ASSERT_GE(state, 0) << m.rule;
    expected.insert({state, symbol_named(b.g, m.terminal), static_cast<int>(m.which)});
  }
  EXPECT_EQ(expected.size(), 8u);  // the interface rules share their states
  std::set<std::tuple<int, int, int>> compiled;
  for (int s = 0; s < STATE_COUNT; ++s) {
    for (int x = 0; x < FIRST_NONTERMINAL; ++x) {
      int dense = dense_actions[x * STATE_COUNT + s];
      if (dense <= FINAL_STATE || dense >= SYNTAX_ERROR) continue;
      const marked_shift& m = marked_shifts[dense - FINAL_STATE - 1];
      compiled.insert({s, x, static_cast<int>(m.mark)});
      EXPECT_EQ(m.target % SHIFT_WITHOUT_READ,
                packed_landing(s, packed_action(s, x))) << s;
    }
  }
  EXPECT_EQ(compiled, expected);
  EXPECT_EQ(b.t.marked_shifts.size(), size_t{MARKED_SHIFT_COUNT});
}

// Every state in which a class declaration may begin begins it in exactly
// one context, so the state below a class's header tells a local class
// from a member or top-level one; block_context holds the first.
TEST(StateSets, TellTheContextOfEveryClassDeclaration) {
  const built& b = java_tables();
  const int class_declaration = symbol_named(b.g, "class_declaration");
  const int contexts[] = {symbol_named(b.g, "block_statement"),
                          symbol_named(b.g, "class_member_declaration"),
                          symbol_named(b.g, "interface_member_declaration"),
                          symbol_named(b.g, "type_declaration")};
  int class_states = 0, block_states = 0;
  for (int s = 0; s < STATE_COUNT; ++s) {
    bool in_block = transition_target(b.t, s, contexts[0]) >= 0;
    EXPECT_EQ(state_set::block_context[s], in_block) << s;
    block_states += in_block;
    if (transition_target(b.t, s, class_declaration) < 0) continue;
    ++class_states;
    int count = 0;
    for (int context : contexts) count += transition_target(b.t, s, context) >= 0;
    EXPECT_EQ(count, 1) << "state " << s;
  }
  EXPECT_GT(class_states, 3);
  EXPECT_GT(block_states, 0);
}

}  // namespace
