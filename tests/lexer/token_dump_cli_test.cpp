// build/jdecls-tokens as a program: files in order, the dump framing, and
// the tool's message for a file that cannot be opened.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace {

TEST(TokenDumpCli, FilesInOrderComplaintsAndMissingFiles) {
  std::vector<cli_case> cases = {
      {"files in order, with complaints in place",
       {{"a.java", "class A { int x; }"}, {"b.java", "a # b"}, {"c.java", ""}},
       {"a.java", "b.java", "c.java"},
       "CLASS_TK\nID_TK A\nOCB_TK\nINTEGRAL_TK\nID_TK x\nSC_TK\nCCB_TK\n$\n"
       "ID_TK a\n! Invalid character '#' in input\n$\n"
       "$\n",
       "", 0},
      {"a missing file ends the run",
       {{"a.java", "public"}}, {"a.java", "missing.java", "a.java"},
       "MODIFIER_TK 288\n$\n",
       "jdecls-tokens: error: File not found `missing.java'\n", 1},
      {"no files, no output", {}, {}, "", "", 0},
  };
  for (cli_case& c : cases) c.binary = JDECLS_TOKENS_BINARY;
  run_cli_cases(cases);
}

}  // namespace
