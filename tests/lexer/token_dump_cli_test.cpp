// build/jdecls-tokens as a program: files in order, the dump framing, the
// tool's message for a file that cannot be opened, and --source.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace {

TEST(TokenDumpCli, FilesInOrderComplaintsAndMissingFiles) {
  // Complaints are expected in the standard output among the tokens, while the tool's own errors
  // go to the error text and come with exit status 1. In the missing-file case a.java is named
  // twice but dumped once: the earlier output stays and the later file is not reached.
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
      {"--source 25 reads the level-25 tokens",
       {{"a.java", "@A record R"}}, {"--source", "25", "a.java"},
       "AT_TK\nID_TK A\nRECORD_TK record\nID_TK R\n$\n", "", 0},
      {"--source=1.1 is the default level",
       {{"a.java", "record R"}}, {"--source=1.1", "a.java"},
       "ID_TK record\nID_TK R\n$\n", "", 0},
      {"a level it does not read ends the run before any file",
       {{"a.java", "x"}}, {"--source=8", "a.java"}, "",
       "jdecls-tokens: error: Unsupported source level `8' (give 1.1 or "
       "25)\n",
       1},
  };
  // The loop variable has to be a reference, or the path would be set on copies and the cases run
  // below would have no program to start.
  for (cli_case& c : cases) c.binary = JDECLS_TOKENS_BINARY;
  run_cli_cases(cases);
}

}  // namespace
