// build/jdecls-tokens as a program: files in order, the dump framing, and
// the tool's message for a file that cannot be opened.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct run_result {
  std::string out;
  std::string err;
  int status;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the dump in a fresh directory holding `files`.
run_result run_dump(
    const std::vector<std::pair<std::string, std::string>>& files,
    const std::string& args) {
  char dir[] = "/tmp/jdecls-tokens-XXXXXX";
  EXPECT_NE(mkdtemp(dir), nullptr);
  for (const auto& file : files)
    std::ofstream(std::string(dir) + "/" + file.first, std::ios::binary)
        << file.second;
  std::string command = std::string("cd ") + dir + " && " +
                        JDECLS_TOKENS_BINARY + " " + args +
                        " >out.txt 2>err.txt";
  int status = system(command.c_str());
  run_result result{slurp(std::string(dir) + "/out.txt"),
                    slurp(std::string(dir) + "/err.txt"),
                    WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  std::string cleanup = std::string("rm -rf ") + dir;
  EXPECT_EQ(system(cleanup.c_str()), 0);
  return result;
}

TEST(TokenDumpCli, FilesInOrderWithComplaintsInPlace) {
  run_result r = run_dump(
      {{"a.java", "class A { int x; }"}, {"b.java", "a # b"}, {"c.java", ""}},
      "a.java b.java c.java");
  EXPECT_EQ(
      r.out,
      "CLASS_TK\nID_TK A\nOCB_TK\nINTEGRAL_TK\nID_TK x\nSC_TK\nCCB_TK\n$\n"
      "ID_TK a\n! Invalid character '#' in input\n$\n"
      "$\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(TokenDumpCli, MissingFileEndsTheRun) {
  run_result r = run_dump({{"a.java", "public"}}, "a.java missing.java a.java");
  EXPECT_EQ(r.out, "MODIFIER_TK 288\n$\n");
  EXPECT_EQ(r.err, std::string(JDECLS_TOKENS_BINARY) +
                       ": error: File not found `missing.java'\n");
  EXPECT_EQ(r.status, 1);
}

TEST(TokenDumpCli, NoFilesNoOutput) {
  run_result r = run_dump({}, "");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
