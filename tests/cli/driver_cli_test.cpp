// The command line and the run loop, through the real binary.
#include <gtest/gtest.h>

#include "cli_harness.h"

namespace {

const std::pair<std::string, std::string> empty_java = {"a.java", ""};
const std::pair<std::string, std::string> b_java = {"b.java", ""};

TEST(CommandLine, ModesAndWarnings) {
  run_cli_cases({
      {"no arguments", {}, {}, "", "", 0},
      {"only --list-filename: nothing is opened",
       {}, {"--list-filename", "missing.java"}, "", "", 0},
      {"only file names", {}, {"missing.java"}, "", "", 0},
      {"no mode: the -o file is not created",
       {empty_java}, {"-o", "out.txt", "a.java"}, "", "", 0,
       {}, {"out.txt"}},
      {"unknown options warn, each on its own line, and the run goes on",
       {empty_java}, {"-x", "--list-class", "-", "--", "a.java", "--LIST-CLASS"},
       "",
       "jdecls: warning: Unrecognized argument `-x'\n"
       "jdecls: warning: Unrecognized argument `-'\n"
       "jdecls: warning: Unrecognized argument `--'\n"
       "jdecls: warning: Unrecognized argument `--LIST-CLASS'\n",
       0},
      {"no joined or abbreviated forms", {}, {"-oout.txt", "--list"}, "",
       "jdecls: warning: Unrecognized argument `-oout.txt'\n"
       "jdecls: warning: Unrecognized argument `--list'\n",
       0, {}, {"out.txt"}},
      {"a warning text is not a format",
       {}, {"-%s%n%x"}, "",
       "jdecls: warning: Unrecognized argument `-%s%n%x'\n", 0},
      {"a final -o is an unrecognized argument",
       {empty_java}, {"--list-class", "a.java", "-o"}, "",
       "jdecls: warning: Unrecognized argument `-o'\n", 0},
      {"options after the files work the same",
       {empty_java}, {"a.java", "--print-main"}, "", "", 0},
  });
}

TEST(CommandLine, ConflictAndOutputFile) {
  run_cli_cases({
      {"both modes: the conflict, and nothing is created",
       {empty_java}, {"--print-main", "--list-class", "a.java", "-o", "out.txt"},
       "",
       "jdecls: error: Options `--print-main' and `--list-class' can't be "
       "turned on at the same time\n",
       1, {}, {"out.txt"}},
      {"-o takes the next argument whatever it looks like",
       {empty_java}, {"--print-main", "-o", "--list-class", "a.java"}, "", "", 0,
       {"--list-class"}},
      {"the last -o wins and the earlier ones are never opened",
       {empty_java}, {"--list-class", "-o", "x", "-o", "y", "a.java"}, "", "", 0,
       {"y"}, {"x"}},
      {"the -o file is emptied",
       {empty_java, {"out.txt", "old contents\n"}},
       {"--list-class", "-o", "out.txt", "a.java"}, "", "", 0,
       {}, {}, {{"out.txt", ""}}},
      {"an output file that cannot be opened",
       {empty_java}, {"--list-class", "-o", "no/such/dir/out.txt", "a.java"},
       "", "jdecls: error: Can't open output file `no/such/dir/out.txt'\n", 1},
      {"a full output device is an error, not a success",
       {{"A.java", "class A {}"}}, {"--list-class", "-o", "/dev/full", "A.java"},
       "", "jdecls: error: Can't write output file `/dev/full'\n", 1},
  });
}

TEST(CommandLine, SourceFiles) {
  run_cli_cases({
      {"a missing file ends the run",
       {empty_java, b_java}, {"--list-class", "a.java", "missing.java", "b.java"},
       "", "jdecls: error: File not found `missing.java'\n", 1},
      {"the empty argument names a file that cannot be opened",
       {}, {"--list-class", ""}, "", "jdecls: error: File not found `'\n", 1},
      {"a directory is not a source file",
       {{"dir/x.java", ""}}, {"--print-main", "dir"}, "",
       "jdecls: error: File not found `dir'\n", 1},
      {"the file name is quoted as given, not as a format",
       {}, {"--list-class", "%s%s%n.java"}, "",
       "jdecls: error: File not found `%s%s%n.java'\n", 1},
      {"files that print nothing add no line",
       {empty_java, b_java}, {"--list-class", "--list-filename", "a.java", "b.java"},
       "", "", 0},
  });
}

}  // namespace
