// The parser folds reductions by rules without an action into its tables,
// so the rules the grammar marks as having an action must be exactly those
// of the action switch.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/memory.h"
#include "parser/actions.h"
#include "parser/builder/lalr.h"
#include "parser/tables.h"

namespace {

const grammar& java_grammar() {
  static const grammar g = [] {
    grammar result;
    std::ifstream in(JDECLS_GRAMMAR_FILE);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    EXPECT_TRUE(read_grammar(text.str(), "java.grammar", result, errors));
    return result;
  }();
  return g;
}

// The rule whose text is `text`, found by its text.
int rule(const std::string& text) {
  const grammar& g = java_grammar();
  for (size_t r = 1; r < g.rules.size(); ++r)
    if (rule_text(g, static_cast<int>(r)) == text) return static_cast<int>(r);
  ADD_FAILURE() << "no rule " << text;
  return 0;
}

TEST(GrammarActions, TheGrammarsActionMarksAgreeWithTheSwitch) {
  // Every value is a block that reads as the empty text, as an empty
  // signature, and as a modifier code that counts nothing.  No report is
  // requested, so no action prints.
  static char block[64];
  parse_value values[8];
  for (auto& value : values) value.token.id_text = block;
  for (int rule = 1; rule <= RULE_COUNT; ++rule) {
    SCOPED_TRACE(rule);
    parse_value result = values[0];
    EXPECT_EQ(run_grammar_action(rule, &values[7], &result),
              rule_has_action[rule]);
    clear_file_report();
  }
}

// The value of rule `rule` reduced over `values`, $1 first.
parse_value reduce(int rule, std::vector<parse_value> values) {
  parse_value result = values[0];
  run_grammar_action(rule, &values.back(), &result);
  return result;
}

parse_value text(const char* contents) {
  parse_value value;
  value.token.id_text = strdup_checked(contents);
  return value;
}

TEST(GrammarActions, TextsGrowFromTheirFirstSymbolAndLeaveEveryOtherTextWhole) {
  clear_file_report();
  // A token without a value of its own carries the identifier scanned
  // before it, as the parser's value cells do.
  parse_value java = text("java"), lang = text("lang"), string = text("String");
  const int qualified = rule("qualified_name: name DOT_TK identifier");
  const int array_of_name = rule("array_type: name OSB_TK CSB_TK");
  const int array_of_array = rule("array_type: array_type OSB_TK CSB_TK");
  const int declarator = rule("variable_declarator_id: identifier");
  const int declarator_dim =
      rule("variable_declarator_id: variable_declarator_id OSB_TK CSB_TK");
  const int parameter = rule("formal_parameter: type variable_declarator_id");
  const int parameters =
      rule("formal_parameter_list: formal_parameter_list C_TK formal_parameter");
  parse_value name = reduce(qualified, {java, java, lang});
  name = reduce(qualified, {name, lang, string});
  EXPECT_STREQ(name.token.id_text, "java.lang.String");
  parse_value type = reduce(array_of_array,
                           {reduce(array_of_name, {name, string, string}), string, string});
  EXPECT_STREQ(type.token.id_text, "[[java.lang.String");
  parse_value x = text("x");
  parse_value id = reduce(declarator_dim, {reduce(declarator, {x}), x, x});
  EXPECT_STREQ(reduce(parameter, {type, id}).token.id_text, "[[[java.lang.String");
  EXPECT_STREQ(java.token.id_text, "java");
  EXPECT_STREQ(lang.token.id_text, "lang");
  EXPECT_STREQ(string.token.id_text, "String");

  // Two parameter lists, each parameter a name built while its list grows;
  // the first list, taken by its signature, stays as it was.
  std::vector<std::string> expected(2);
  std::vector<method_signature*> signatures;
  for (std::string& list_text : expected) {
    parse_value list = reduce(rule("primitive_type: INTEGRAL_TK"), {text("byte")});
    list_text = "int";
    for (int i = 0; i < 300; ++i) {
      std::string part = "p" + std::to_string(i);
      parse_value first = text("q"), second = text(part.c_str());
      parse_value param = reduce(qualified, {first, first, second});
      if (i % 3 == 0) param = reduce(array_of_name, {param, second, second});
      reduce(declarator, {second});
      list = reduce(parameters, {list, second, reduce(parameter, {param, second})});
      list_text += std::string(",") + (i % 3 == 0 ? "[" : "") + "q." + part;
    }
    parse_value f = text("f");
    signatures.push_back(
        reduce(rule("method_declarator: identifier OP_TK formal_parameter_list CP_TK"),
               {f, f, list, f})
            .signature);
  }
  for (size_t i = 0; i < signatures.size(); ++i) {
    EXPECT_STREQ(signatures[i]->declared_name, "f");
    EXPECT_EQ(std::string(signatures[i]->param_types), expected[i]);
  }
  clear_file_report();
}

}  // namespace
