// The grammar actions, called by name: the texts they carry up the tree.
// That every action name of the grammar has its case and no case lacks a
// name, the compiler checks: the switch covers the generated enum.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "engine/parser_run.h"
#include "java11/java11_actions.h"
#include "java11/java11_run.h"

namespace {

using java11_grammar::action;

// The value of a rule with action `which` reduced over `values`, $1 first.
parse_value reduce(action which, std::vector<parse_value> values) {
  parse_value result = values[0];
  run_java11_action(which, &values.back(), &result);
  return result;
}

parse_value text(const char* contents) {
  parse_value value;
  value.token.id_text = kept_text_copy(contents);
  return value;
}

TEST(GrammarActions, TextsGrowFromTheirFirstSymbolAndLeaveEveryOtherTextWhole) {
  static parser_run test_run = {};
  run = &test_run;
  java11_make_part();
  end_java11_actions();
  // A token without a value of its own carries the identifier scanned
  // before it, as the parser's value cells do.
  parse_value java = text("java"), lang = text("lang"), string = text("String");
  const action qualified = action::qualified_name;
  const action array_of_name = action::array_type;  // both array_type rules
  const action array_of_array = action::array_type;
  const action declarator = action::declarator_name;
  const action declarator_dim = action::declarator_dims;
  const action parameter = action::parameter;
  const action parameters = action::parameter_list;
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
    parse_value list = reduce(action::int_type, {text("byte")});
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
        reduce(action::signature_with_parameters, {f, f, list, f})
            .signature);
  }
  for (size_t i = 0; i < signatures.size(); ++i) {
    EXPECT_STREQ(signatures[i]->declared_name, "f");
    EXPECT_EQ(std::string(signatures[i]->param_types), expected[i]);
  }
  end_java11_actions();
}

}  // namespace
