// The parser folds reductions by rules without an action into its tables,
// so the rules the grammar marks as having an action must be exactly those
// of the action switch.
#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
