// The level-25 token filter over the real scanner: the kinds it hands on
// at the borders of each decision.  The parser's answer to "would you
// shift this" is a stand-in: yes, except for the kinds a case refuses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "java25/java25_filter.h"
#include "lex_harness.h"
#include "lexer/scanner.h"

namespace {

// The kinds a case refuses. The filter gets this object only as an untyped pointer, so it must
// stay alive while the filter runs; in filtered() it is a local that lives until the return.
struct stand_in_parser {
  std::set<int> refused;
};

// The answer depends on the kind alone, not on the place in the source, so a case cannot refuse a
// kind at one token and take it at a later one.
bool stand_in_would_shift(void* parser, int kind) {
  return static_cast<stand_in_parser*>(parser)->refused.count(kind) == 0;
}

// The kinds spelled out here get names that stand out in the expected strings. The rest take the
// scanner's name less its last three characters, so "PLUS_TK" gives "PLUS"; a name without that
// suffix would lose real letters.
std::string kind_name(int kind) {
  switch (kind) {
    case LAMBDA_OP_KIND: return "LAMBDA(";
    case CAST_OP_KIND: return "CAST(";
    case TYPE_LT_KIND: return "TYPE<";
    case PATTERN_KIND: return "PATTERN";
    case NON_SEALED_KIND: return "non-sealed";
    case ID_TK: return "id";
    default: break;
  }
  std::string name = java_raw_kind_name(kind);
  return name.substr(0, name.size() - 3);  // without "_TK"
}

// The kinds the filter hands on for `source`, joined by blanks; with
// keep_places through the tables that send identifiers and braces through
// the filter too.
std::string filtered(const std::string& source,
                     const std::set<int>& refused = {}, bool keep_places = false) {
  java_set_level(JAVA_LEVEL_25);
  load_input(source);
  stand_in_parser parser{refused};
  java25_filter f;
  // Built on the first call and shared by later ones. The index is keep_places read as a number: 0
  // for the plain tables, 1 for those that keep places, so the two calls below must keep that
  // order.
  static java25_kind_tables tables[2];
  static bool made = false;
  if (!made) {
    // One slot more than the last kind's number, so that kind is itself a valid index.
    uint8_t terminal_of[LAST_FILTER_KIND + 1] = {};
    java25_make_kind_tables(tables[0], terminal_of, false);
    java25_make_kind_tables(tables[1], terminal_of, true);
    made = true;
  }
  java25_filter_start(f, stand_in_would_shift, &parser, keep_places,
                      tables[keep_places]);
  std::string out;
  // The bound turns a filter that never reaches the end of input into a failed comparison instead
  // of a hang. It also caps a case at 10,000 tokens; the longest here, 5,000 parentheses and a
  // name, needs 5,002 calls with the end.
  for (int guard = 0; guard < 10000; ++guard) {
    token_value value;
    int kind = java25_filter_next(f, &value);
    if (kind == END_OF_INPUT_CODE) break;
    if (!out.empty()) out += ' ';
    out += kind_name(kind);
  }
  // Reached from the guard's exit as well as from the end of input; the result holds its own text,
  // so nothing in it depends on the filter.
  java25_filter_free(f);
  return out;
}

// A case that leaves out the refused kinds runs with a parser that says yes to every kind.
struct filter_case {
  const char* name;
  std::string source;
  std::string kinds;
  std::set<int> refused = {};
};

void run_filter_cases(const std::vector<filter_case>& cases) {
  for (const filter_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filtered(c.source, c.refused), c.kinds);
    // Keeping places changes no decision.
    EXPECT_EQ(filtered(c.source, c.refused, true), c.kinds);
  }
}

// The kind of the opening parenthesis carries the whole decision: the closing one is CP and an
// inner "<" is LT in every case. What follows the closing one counts too: "(List<String>) x" opens
// with CAST(, the same type before "- x" with OP.
TEST(Java25Filter, Parentheses) {
  run_filter_cases({
      {"no parameters", "() -> 1", "LAMBDA( CP ARROW INT_LIT"},
      {"one inferred parameter", "(a) -> a", "LAMBDA( id CP ARROW id"},
      {"a parenthesized name", "(a) + b", "OP id CP PLUS id"},
      {"a cast to a name stays the grammar's", "(A) b", "OP id CP id"},
      {"two inferred parameters", "(a, b) -> a", "LAMBDA( id C id CP ARROW id"},
      {"a typed parameter", "(int a) -> a", "LAMBDA( INT id CP ARROW id"},
      {"a generic typed parameter", "(List<String> a) -> a",
       "LAMBDA( id LT id GT id CP ARROW id"},
      {"var and _", "(var _) -> 1", "LAMBDA( id UNDERSCORE CP ARROW INT_LIT"},
      {"final", "(final A a) -> a", "LAMBDA( FINAL id id CP ARROW id"},
      {"annotations before final", "(@A @B(1) final C c) -> c",
       "LAMBDA( AT id AT id OP INT_LIT CP FINAL id id CP ARROW id"},
      {"varargs", "(A... a) -> a", "LAMBDA( id ELLIPSIS id CP ARROW id"},
      {"a cast to a generic type", "(List<String>) x",
       "CAST( id LT id GT CP id"},
      {"a comparison in parentheses is no cast", "(a < b) x",
       "OP id LT id CP id"},
      {"a cast before a subtraction is no cast", "(List<String>) - x",
       "OP id LT id GT CP MINUS id"},
      {"an intersection cast of a lambda", "(A & B) () -> {}",
       "CAST( id AND id CP LAMBDA( CP ARROW OCB CCB"},
      {"a bitwise and in parentheses", "(a & b) == 0",
       "OP id AND id CP EQ INT_LIT"},
      {"an annotated cast", "(@A B) x", "CAST( AT id id CP id"},
      {"arguments after a name", "f(a) -> b", "id OP id CP ARROW id"},
      {"where the parser takes no lambda", "(a) -> b", "OP id CP ARROW id",
       {LAMBDA_OP_KIND}},
  });
}

// Just the outermost "<" changes its kind. In "Map<K, List<V>>::new" the inner one stays LT, and
// the single token SRS closes both levels.
TEST(Java25Filter, TypeArgumentsOfAMethodReference) {
  run_filter_cases({
      {"a generic type before ::", "List<String>::new",
       "id TYPE< id GT COLON_COLON NEW"},
      {"nested, closed by >>", "Map<K, List<V>>::new",
       "id TYPE< id C id LT id SRS COLON_COLON NEW"},
      {"through an inner type and brackets", "A<B>.C[]::new",
       "id TYPE< id GT DOT id OSB CSB COLON_COLON NEW"},
      {"a comparison", "i < n; x::y", "id LT id SC id COLON_COLON id"},
      {"a declaration's type", "List<String> x", "id LT id GT id"},
      {"where the parser takes none", "List<String>::new",
       "id LT id GT COLON_COLON NEW", {TYPE_LT_KIND}},
  });
}

// PATTERN stands for no source text: it is an extra token put before an element that is a pattern.
// In "case f(x), final A a, @B C c" the call gets none and the two after it get one each.
TEST(Java25Filter, CasePatterns) {
  run_filter_cases({
      {"a constant", "case A -> 1;", "CASE id ARROW INT_LIT SC"},
      {"constants", "case A, B: x", "CASE id C id REL_CL id"},
      {"a type pattern", "case String s -> 1;",
       "CASE PATTERN id id ARROW INT_LIT SC"},
      {"a record pattern with a guard",
       "case P(int x, var y) when x > 0 -> 1;",
       "CASE PATTERN id OP INT id C id id CP WHEN id GT INT_LIT ARROW INT_LIT SC"},
      {"a call is a constant", "case f(x) -> 1;",
       "CASE id OP id CP ARROW INT_LIT SC"},
      {"a generic type pattern", "case List<?> l -> 1;",
       "CASE PATTERN id LT REL_QM GT id ARROW INT_LIT SC"},
      {"patterns after a comma", "case A _, B _ -> 1;",
       "CASE PATTERN id UNDERSCORE C PATTERN id UNDERSCORE ARROW INT_LIT SC"},
      {"null and default", "case null, default -> 1;",
       "CASE NULL C DEFAULT ARROW INT_LIT SC"},
      {"a comma inside a call is no element", "case f(a, b) -> 1;",
       "CASE id OP id C id CP ARROW INT_LIT SC"},
      {"after the label, commas are not elements", "case A: f(a, b);",
       "CASE id REL_CL id OP id C id CP SC"},
      {"a comparison's comma starts an element at depth 0",
       "case a < b, C<D> d -> 1;",
       "CASE id LT id C PATTERN id LT id GT id ARROW INT_LIT SC"},
      {"a comma in type arguments: no pattern from there",
       "case Map<A, B> m -> 1;",
       "CASE PATTERN id LT id C id GT id ARROW INT_LIT SC"},
      {"a pending pattern across elements",
       "case R(A a), S(B b) when c -> 1;",
       "CASE PATTERN id OP id id CP C PATTERN id OP id id CP WHEN id ARROW "
       "INT_LIT SC"},
      {"final and an annotation begin patterns after a comma",
       "case f(x), final A a, @B C c -> 1;",
       "CASE id OP id CP C PATTERN FINAL id id C PATTERN AT id id id ARROW "
       "INT_LIT SC"},
  });
}

// A word becomes a keyword if what follows fits and the parser would shift it. "record = 1" fails
// the first test and stays id; "record R" passes it, yet is id when RECORD_TK is refused.
TEST(Java25Filter, ContextualWords) {
  run_filter_cases({
      {"record before a name", "record R(int a) {}",
       "RECORD id OP INT id CP OCB CCB"},
      {"record as a name", "record = 1;", "id ASSIGN INT_LIT SC"},
      {"record where no keyword goes", "record R", "id id", {RECORD_TK}},
      {"yield before an expression", "yield x;", "YIELD id SC"},
      {"yield assigned", "yield = 1;", "id ASSIGN INT_LIT SC"},
      {"yield incremented", "yield++;", "id INCR SC"},
      {"non-sealed joined", "non-sealed class", "non-sealed CLASS"},
      {"a subtraction", "non - sealed;", "id MINUS id SC", {NON_SEALED_KIND}},
      {"sealed before class", "sealed class", "SEALED CLASS"},
      {"sealed as a name", "sealed = 1;", "id ASSIGN INT_LIT SC"},
      {"var is a name", "var x = 1;", "id id ASSIGN INT_LIT SC"},
      {"permits where the parser takes it", "permits A", "PERMITS id"},
      {"permits elsewhere", "permits A", "id id", {PERMITS_TK}},
      {"module before a name", "module m {", "MODULE id OCB"},
      {"module as a package", "module.a", "id DOT id"},
      {"open only before module", "open module m", "OPEN MODULE id"},
      {"transitive as a module name", "requires transitive;",
       "REQUIRES id SC"},
  });
}

// The first token handed out can depend on one far behind it: the cast below has 406 tokens from
// its opening parenthesis to its closing one, and CAST( must come out before them all.
TEST(Java25Filter, DecisionsAtAnyDistance) {
  // A cast whose type is long: still a cast.
  std::string type = "A";
  std::string dots;
  for (int i = 0; i < 200; ++i) type += ".a", dots += " DOT id";
  EXPECT_EQ(filtered("(" + type + "<B>) x"),
            "CAST( id" + dots + " LT id GT CP id");
  // Many nested parentheses are each read to their first non-type token.
  std::string nested(5000, '(');
  std::string out = filtered(nested + "a");
  // Each parenthesis gives "OP" and a blank, three characters, and the name gives "id": 15,002 in
  // all. A single LAMBDA( in place of an OP would add five.
  EXPECT_EQ(out.size(), 5000 * 3 + 2);
  // Every element of a long label is decided, each on its own tokens.
  std::string label = "case ";
  std::string kinds = "CASE";
  // Odd elements are record patterns and even ones comparisons, whose "<" is never closed and must
  // not hide the comma after it. Both strings end in a comma, ready for the last element, "B b".
  for (int i = 0; i < 100; ++i) {
    label += i % 2 ? "R(A a), " : "a < b, ";
    kinds += i % 2 ? " PATTERN id OP id id CP C" : " id LT id C";
  }
  EXPECT_EQ(filtered(label + "B b -> 1;"),
            kinds + " PATTERN id id ARROW INT_LIT SC");
}

}  // namespace
