// The parser folds reductions by rules without an action into its tables,
// so the rules the grammar marks as having an action must be exactly those
// of the action switch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/memory.h"
#include "parser/actions.h"
#include "parser/tables.h"

namespace {

TEST(GrammarActions, TheGrammarsActionMarksAgreeWithTheSwitch) {
  // Every value is a block that reads as the empty text, as an empty
  // signature, and as a modifier code that counts nothing.  No report is
  // requested, so no action prints.
  static char block[64];
  token_value values[8];
  for (auto& value : values) value.id_text = block;
  for (int rule = 1; rule <= RULE_COUNT; ++rule) {
    SCOPED_TRACE(rule);
    token_value result = values[0];
    EXPECT_EQ(run_grammar_action(rule, &values[7], &result),
              rule_has_action[rule]);
    clear_file_report();
  }
}

// The value of rule `rule` reduced over `values`, $1 first.
token_value reduce(int rule, std::vector<token_value> values) {
  token_value result = values[0];
  run_grammar_action(rule, &values.back(), &result);
  return result;
}

token_value text(const char* contents) {
  token_value value;
  value.id_text = strdup_checked(contents);
  return value;
}

TEST(GrammarActions, TextsGrowFromTheirFirstSymbolAndLeaveEveryOtherTextWhole) {
  clear_file_report();
  // A token without a value of its own carries the identifier scanned
  // before it, as the parser's value cells do.
  token_value java = text("java"), lang = text("lang"), string = text("String");
  token_value name = reduce(24, {java, java, lang});
  name = reduce(24, {name, lang, string});
  EXPECT_STREQ(name.id_text, "java.lang.String");
  token_value type = reduce(20, {reduce(19, {name, string, string}), string, string});
  EXPECT_STREQ(type.id_text, "[[java.lang.String");
  token_value x = text("x");
  token_value declarator = reduce(77, {reduce(76, {x}), x, x});
  EXPECT_STREQ(reduce(90, {type, declarator}).id_text, "[[[java.lang.String");
  EXPECT_STREQ(java.id_text, "java");
  EXPECT_STREQ(lang.id_text, "lang");
  EXPECT_STREQ(string.id_text, "String");

  // Two parameter lists, each parameter a name built while its list grows;
  // the first list, taken by its signature, stays as it was.
  std::vector<std::string> expected(2);
  std::vector<method_signature*> signatures;
  for (std::string& list_text : expected) {
    token_value list = reduce(10, {text("byte")});
    list_text = "int";
    for (int i = 0; i < 300; ++i) {
      std::string part = "p" + std::to_string(i);
      token_value first = text("q"), second = text(part.c_str());
      token_value param = reduce(24, {first, first, second});
      if (i % 3 == 0) param = reduce(19, {param, second, second});
      reduce(76, {second});
      list = reduce(89, {list, second, reduce(90, {param, second})});
      list_text += std::string(",") + (i % 3 == 0 ? "[" : "") + "q." + part;
    }
    token_value f = text("f");
    signatures.push_back(reduce(86, {f, f, list, f}).signature);
  }
  for (size_t i = 0; i < signatures.size(); ++i) {
    EXPECT_STREQ(signatures[i]->declared_name, "f");
    EXPECT_EQ(std::string(signatures[i]->param_types), expected[i]);
  }
  clear_file_report();
}

}  // namespace
