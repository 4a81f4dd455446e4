// The parse loop over token sequences from a stand-in scanner: results,
// recovery, the stack limit, and the end-of-input contract.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/parser_run.h"
#include "grammars/java11_grammar.h"
#include "java11/java11_parse.h"
#include "lexer/scanner.h"

namespace {

// Drives parse_source with hand-written token codes in place of Java text and checks its result
// and the complaints it raises. The test defines java_lex and syntax_complaint itself, so the
// parser pulls codes out of feed and its messages land in complaints. Both functions share these
// globals with parse, which has to reset them before a run because the read position and the
// counter would otherwise carry over. Further tests push nesting to the stack limit and check how
// raw kinds map to terminals.
std::vector<int> feed;     // codes java_lex hands out, in order
size_t fed;                // how many were handed out
int calls_after_end;       // calls made after a code <= 0 was handed out
std::vector<std::string> complaints;
char id_text[] = "x";

}  // namespace

// Defined outside the unnamed namespace so that the parser links to it by name. Two kinds get a
// value; for other codes the cell is left as it was.
int java_lex(token_value* value) {
  if (fed > 0 && feed[fed - 1] <= 0) ++calls_after_end;
  int code = fed < feed.size() ? feed[fed] : 0;
  ++fed;
  if (code == ID_TK) value->id_text = id_text;
  if (code == SYNCHRONIZED_TK) value->keyword_kind = SYNCHRONIZED_TK;
  return code;
}

// The parse that keeps places reads through its own entry; the same feed.
int java_lex_placed(token_value* value) { return java_lex(value); }

void syntax_complaint(const char* message) { complaints.push_back(message); }

namespace {

int parse(const std::vector<int>& codes) {
  // The parse keeps its records in the thread's run, which must be one
  // that parses.
  static parser_run test_run = {};
  run = &test_run;
  feed = codes;
  fed = 0;
  calls_after_end = 0;
  complaints.clear();
  return java11_parse();
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<int> class_open = {CLASS_TK, ID_TK, OCB_TK};
const std::vector<int> method_open = {VOID_TK, ID_TK, OP_TK, CP_TK, OCB_TK};
const std::vector<int> close2 = {CCB_TK, CCB_TK};

struct parse_case {
  const char* name;
  std::vector<int> codes;
  int result;
  // Can be 1 beside a result of 0: an error that is reported and then recovered from still lets
  // the parse succeed.
  int complaints;  // "parse error" calls
};

TEST(ParseSource, ResultsAndRecovery) {
  const std::vector<parse_case> cases = {
      {"empty input", {0}, 0, 0},
      {"one class", join({class_open, {CCB_TK, 0}}), 0, 0},
      {"only semicolons", {SC_TK, SC_TK, 0}, 0, 0},
      {"a code below 256", {65}, 1, 1},
      {"the undefined code 257", {257}, 1, 1},
      {"a token that stands in no rule", {CONST_TK}, 1, 1},
      {"a kind the grammar reads through its %map only", {MODIFIER_TK}, 1, 1},
      {"a stray closing brace after a class",
       join({class_open, {CCB_TK, CCB_TK, 0}}), 1, 1},
      {"comma then closing parenthesis recovers through the argument list's error rule",
       join({class_open, method_open,
             {ID_TK, OP_TK, ID_TK, C_TK, CP_TK, SC_TK}, close2, {0}}),
       0, 1},
      {"synchronized without its block recovers through its error rule",
       join({class_open, method_open,
             {SYNCHRONIZED_TK, OP_TK, THIS_TK, CP_TK}, close2, {0}}),
       0, 1},
      {"end of input right after the comma",
       join({class_open, method_open, {ID_TK, OP_TK, ID_TK, C_TK, 0}}), 1, 1},
      {"errors during a recovery are not reported again",
       join({class_open, method_open,
             {ID_TK, OP_TK, ID_TK, C_TK, CP_TK, CP_TK, SC_TK}, close2, {0}}),
       1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parse(c.codes), c.result);
    EXPECT_EQ(static_cast<int>(complaints.size()), c.complaints);
    EXPECT_EQ(calls_after_end, 0) << "java_lex was called after end of input";
  }
}

// class A { int x = (((...1...))); } with n parentheses.
std::vector<int> nested_field(int n) {
  // For n = 2 this comes to 3 + 3 + 2 + 1 + 2 + 3 = 14 codes. The open parentheses pile up on the
  // parser stack until the literal is reached, so n sets the peak depth.
  std::vector<int> codes = join({class_open, {INT_TK, ID_TK, ASSIGN_TK}});
  codes.insert(codes.end(), n, OP_TK);
  codes.push_back(INT_LIT_TK);
  codes.insert(codes.end(), n, CP_TK);
  for (int code : std::vector<int>{SC_TK, CCB_TK, 0}) codes.push_back(code);
  return codes;
}

// The scanner returns raw kinds of lexer/tokens.h only, which the 1.1
// grammar's source reads straight from its table; a source that cannot
// promise that reads them through terminal_of_raw_kind.
TEST(ParseSource, KindsOutsideTheTableReadAsEndOfInputOrUndefined) {
  using tables = java11_grammar::table_set;
  EXPECT_EQ(terminal_of_raw_kind<tables>(-7), END_SYMBOL);
  EXPECT_EQ(terminal_of_raw_kind<tables>(0), END_SYMBOL);
  // The first code past the last terminal, where an off-by-one in the range check would show.
  EXPECT_EQ(terminal_of_raw_kind<tables>(LAST_TERMINAL_CODE + 1), UNDEFINED_SYMBOL);
  EXPECT_EQ(terminal_of_raw_kind<tables>(400), UNDEFINED_SYMBOL);
  EXPECT_EQ(terminal_of_raw_kind<tables>(PUBLIC_TK), java11_grammar::symbol::MODIFIER_TK);
}

TEST(ParseSource, StackLimit) {
  // The two depths pin the limit exactly: one more parenthesis turns success into overflow. The
  // figure also depends on the stack entries held around the parentheses, so a grammar change
  // there can move it.
  EXPECT_EQ(parse(nested_field(9987)), 0);
  EXPECT_TRUE(complaints.empty());
  EXPECT_EQ(parse(nested_field(9988)), 2);
  EXPECT_EQ(complaints, std::vector<std::string>{"parser stack overflow"});
}

}  // namespace
