// Whole trees in one run: file names from lists, worker threads, and the
// end of a run in input order whatever thread met the fault.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "cli_harness.h"

namespace {

using file_list = std::vector<std::pair<std::string, std::string>>;

const file_list abc = {{"A.java", "class A {}"},
                       {"B.java", "class B {}"},
                       {"C.java", "class C {}"}};

file_list with(file_list files, const std::string& path,
               const std::string& bytes) {
  files.push_back({path, bytes});
  return files;
}

// The first 64 KiB of files run on the calling thread; a file this large
// first makes the rest run on the workers.
const std::pair<std::string, std::string> pad = {
    "Pad.java", "class Pad {}" + std::string(70000, ' ')};

TEST(FileLists, NamesAfterTheArgumentsInListOrder) {
  cli_case from_stdin{"--files0-from -: standard input, the last name "
                      "without its NUL",
                      abc, {"--list-class", "--files0-from", "-"},
                      "B \nA \n", "", 0};
  from_stdin.stdin_bytes = std::string("B.java\0A.java", 13);
  cli_case lines_from_stdin{"--files-from=-",
                            abc, {"--list-class", "--files-from=-"},
                            "C \n", "", 0};
  lines_from_stdin.stdin_bytes = "C.java\n";
  run_cli_cases({
      {"arguments first, then each list in command-line order",
       with(with(abc, "one.txt", "B.java\n"), "two.txt", "C.java\nA.java\n"),
       {"--list-class", "--files-from", "one.txt", "A.java",
        "--files-from=two.txt"},
       "A \nB \nC \nA \n", "", 0},
      {"a last line without its newline is a name",
       with(abc, "list.txt", "A.java\nB.java"),
       {"--list-class", "--files-from", "list.txt"}, "A \nB \n", "", 0},
      {"--files0-from: names ended by NUL may hold newlines and blanks",
       with({{"a b\nc.java", "class X {}"}, {"B.java", "class B {}"}},
            "list0", std::string("a b\nc.java\0B.java\0", 18)),
       {"--list-class", "--files0-from=list0"}, "X \nB \n", "", 0},
      {"the operand is taken whatever it looks like",
       with(abc, "-x", "A.java\n"), {"--list-class", "--files-from", "-x"},
       "A \n", "", 0},
      {"an empty list adds no name", with(abc, "empty", ""),
       {"--list-class", "--files-from", "empty", "B.java"}, "B \n", "", 0},
      {"with --list-filename, the name as the list gives it",
       with(abc, "list.txt", "./A.java\n"),
       {"--list-class", "--list-filename", "--files-from", "list.txt"},
       "./A.java: A \n", "", 0},
      from_stdin,
      lines_from_stdin,
  });
}

TEST(FileLists, BadListsEndTheRun) {
  run_cli_cases({
      {"a list that cannot be opened: nothing is read or created",
       abc, {"--list-class", "A.java", "--files-from", "none", "-o", "out"},
       "", "jdecls: error: Can't open file list `none'\n", 1,
       {}, {"out"}},
      {"a list that cannot be read, after the names before it",
       with(abc, "dir/x", ""), {"--list-class", "A.java", "--files0-from", "dir"},
       "A \n", "jdecls: error: Can't read file list `dir'\n", 1},
      {"an empty line names the file `'",
       with(abc, "list.txt", "A.java\n\nB.java\n"),
       {"--list-class", "--files-from", "list.txt"}, "A \n",
       "jdecls: error: File not found `'\n", 1},
      {"two NULs in a row: the empty name",
       with(abc, "list0", std::string("A.java\0\0B.java\0", 15)),
       {"--list-class", "--files0-from", "list0"}, "A \n",
       "jdecls: error: File not found `'\n", 1},
      {"a NUL inside a line, after the lines before it",
       with(abc, "list.txt", std::string("A.java\nB\0.java\nC.java\n", 22)),
       {"--list-class", "--files-from", "list.txt"}, "A \n",
       "jdecls: error: File list `list.txt' holds a NUL character in line 2\n",
       1},
      {"a name that cannot be opened ends the run like an argument",
       with(abc, "list.txt", "A.java\nmissing.java\nB.java\n"),
       {"--list-class", "--files-from", "list.txt"}, "A \n",
       "jdecls: error: File not found `missing.java'\n", 1},
      {"a list option without its operand is an unrecognized argument",
       abc, {"--list-class", "A.java", "--files0-from"}, "A \n",
       "jdecls: warning: Unrecognized argument `--files0-from'\n", 0},
  });
}

TEST(Jobs, FormsAndBadNumbers) {
  std::vector<cli_case> cases;
  for (const std::vector<std::string>& jobs :
       std::vector<std::vector<std::string>>{
           {"-j", "1"}, {"-j", "3"}, {"--jobs", "8"}, {"--jobs=2"}, {}})
    {
    cli_case c{"the output of any number of jobs is that of one", abc,
               jobs, "A \nB \nC \nA \n", "", 0};
    for (const char* arg : {"--list-class", "A.java", "B.java", "C.java", "A.java"})
      c.args.push_back(arg);
    cases.push_back(c);
  }
  for (const char* bad : {"0", "x", "-1", "", "+2", "2x", "1.5"}) {
    cli_case c{"not a positive integer: status 1, nothing opened", abc,
               {"--list-class", "-j", bad, "-o", "out", "A.java"}, "",
               std::string("jdecls: error: Number of jobs `") + bad +
                   "' is not a positive integer\n",
               1, {}, {"out"}};
    cases.push_back(c);
  }
  cases.push_back({"--jobs= with nothing after it", abc,
                   {"--list-class", "--jobs=", "A.java"}, "",
                   "jdecls: error: Number of jobs `' is not a positive "
                   "integer\n", 1});
  cases.push_back({"the last -j counts", abc,
                   {"--list-class", "-j", "x", "-j", "2", "A.java"}, "A \n",
                   "", 0});
  cases.push_back({"no joined form, and a final -j has no operand", abc,
                   {"--list-class", "-j2", "A.java", "-j"}, "A \n",
                   "jdecls: warning: Unrecognized argument `-j2'\n"
                   "jdecls: warning: Unrecognized argument `-j'\n", 0});
  cases.push_back({"no mode: a bad number is never looked at", abc,
                   {"-j", "x", "A.java"}, "", "", 0});
  run_cli_cases(cases);
}

// Twelve files before the one that ends the run and twelve after it: at
// eight jobs the later files are parsed while the run waits, yet none of
// their lines may appear.
// `named` is the argument between them; `made` the files that make it.
file_list around(const std::string& named, const file_list& made,
                 std::vector<std::string>* args, std::string* before) {
  file_list files = {pad};
  std::vector<std::string> names = {pad.first};
  *before += "Pad \n";
  for (int i = 0; i < 12; ++i) {
    std::string name = "A" + std::to_string(i);
    files.push_back({name + ".java", "class " + name + " {}"});
    names.push_back(name + ".java");
    *before += name + " \n";
  }
  files.insert(files.end(), made.begin(), made.end());
  names.push_back(named);
  for (int i = 0; i < 12; ++i) {
    std::string name = "B" + std::to_string(i);
    files.push_back({name + ".java", "class " + name + " {}"});
    names.push_back(name + ".java");
  }
  args->insert(args->end(), names.begin(), names.end());
  return files;
}

TEST(Jobs, FatalErrorsEndTheRunInInputOrder) {
  std::vector<cli_case> cases;
  for (const char* jobs : {"1", "8"}) {
    std::vector<std::string> args = {"--list-class", "-j", jobs};
    std::string before;
    file_list files = around("dir", {{"dir/x.java", ""}}, &args, &before);
    cases.push_back({"a file that cannot be opened", files, args, before,
                     "jdecls: error: File not found `dir'\n", 1});

    args = {"--list-class", "-j", jobs};
    before.clear();
    // A 128 MB source file cannot be read within a 100 MB address space.
    cli_case memory{"memory runs out on a worker",
                    around("big.java", {{"big.java", std::string(128 << 20, 'x')}},
                           &args, &before),
                    args, before, "jdecls: error: virtual memory exhausted\n",
                    1};
    memory.address_space_limit = 100L << 20;
    cases.push_back(memory);

    args = {"--list-class", "-j", jobs};
    before.clear();
    // Its class is listed before the 32 MB string that memory cannot hold:
    // that unfinished line is not written.
    cli_case long_line{
        "memory runs out in the middle of a file",
        around("long.java",
               {{"long.java", "class L { String s = \"" +
                                  std::string(32 << 20, 'x') + "\"; }\n"}},
               &args, &before),
        args, before, "jdecls: error: virtual memory exhausted\n", 1};
    long_line.address_space_limit = 56L << 20;
    cases.push_back(long_line);

    args = {"--list-class", "-j", jobs, "-o", "/dev/full"};
    before.clear();
    cases.push_back({"the output device is full",
                     around("C.java", {{"C.java", "class C {}"}}, &args, &before), args, "",
                     "jdecls: error: Can't write output file `/dev/full'\n",
                     1});
  }
  run_cli_cases(cases);
}

TEST(Jobs, DescriptorsWithinTheLimit) {
  // Files large enough to be read in part, more threads than the
  // descriptors left free: each file waits for a descriptor or is read
  // whole, and every one is listed.
  file_list files;
  std::vector<std::string> args = {"--list-class", "-j", "8"};
  std::string lines;
  for (int i = 0; i < 200; ++i) {
    std::string name = "F" + std::to_string(i);
    files.push_back({name + ".java", "class " + name + " {}\n" +
                                         std::string(45000, ' ')});
    args.push_back(name + ".java");
    lines += name + " \n";
  }
  cli_case many{"many large files at eight jobs, eight descriptors", files,
                args, lines, "", 0};
  many.descriptor_limit = 8;
  // With the -o file open no descriptor is left for a source; the file is
  // there, and the message says what failed.
  cli_case none_left{"no descriptor left for a source", abc,
                     {"--list-class", "-o", "out.txt", "A.java"}, "",
                     "jdecls: error: Can't open source file `A.java': ", 1};
  none_left.stderr_ends_in_reason = true;
  none_left.descriptor_limit = 4;
  // Standard output is a regular file and a list follows, so the report
  // would go to a temporary file first, for which no descriptor is left.
  cli_case no_temporary{"no descriptor left for the temporary report",
                        with(abc, "list.txt", "A.java\n"),
                        {"--list-class", "--files-from", "list.txt"}, "",
                        "jdecls: error: Can't make a temporary file for the "
                        "report: ", 1};
  no_temporary.stderr_ends_in_reason = true;
  no_temporary.stdout_path = "out.txt";
  no_temporary.descriptor_limit = 4;
  no_temporary.expected_files = {{"out.txt", ""}};
  run_cli_cases({many, none_left, no_temporary});
}

// A named pipe is read in its turn, after its writer comes, as a blocking
// open of it would wait for one; on one thread and on a worker.
TEST(Jobs, NamedPipeWaitsForItsWriter) {
  std::vector<cli_case> cases;
  for (const char* jobs : {"1", "8"}) {
    cli_case late{"a named pipe whose writer comes late",
                  with(abc, pad.first, pad.second),
                  {"--list-class", "-j", jobs, "Pad.java", "A.java", "pipe",
                   "B.java"},
                  "Pad \nA \nLate \nB \n", "", 0};
    late.late_pipes = {{"pipe", "class Late {}\n"}};
    cases.push_back(late);
  }
  run_cli_cases(cases);
}

// What a worker would write to standard error waits for its file's turn.
TEST(Jobs, WarningsAndRefusalsInInputOrder) {
  const file_list files =
      with(with(with(abc, "G.java", "class G<T> {}"), pad.first, pad.second),
           "list.txt", "A.java\nout.txt\nB.java\n");
  const std::string stop =
      "G.java:1:8: warning: parse stopped at a syntax error; later "
      "declarations are not listed\n";
  std::vector<cli_case> cases;
  for (const char* jobs : {"1", "8"}) {
    cases.push_back({"--warn-stops lines in input order", files,
                     {"--list-class", "--warn-stops", "-j", jobs, "Pad.java",
                      "G.java", "A.java", "G.java", "B.java", "G.java"},
                     "Pad \nG \nA \nG \nB \nG \n", stop + stop + stop, 0});
    // The file, made empty by the run, is an input now: it is left so.
    cases.push_back({"a listed name that is the -o file ends the run there",
                     files,
                     {"--list-class", "-j", jobs, "-o", "out.txt", "Pad.java",
                      "C.java", "--files-from", "list.txt"},
                     "", "jdecls: error: Output file `out.txt' is also an input\n",
                     1, {}, {}, {{"out.txt", ""}}});
  }
  run_cli_cases(cases);
}

// What threads keep when things go wrong: each case at one thread and at
// eight gives exactly the same bytes.
TEST(Jobs, FaultsKeepTheLinesBeforeThemInOrder) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "class C" + std::to_string(i) + " {}\n";
  std::string many_line;
  for (int i = 0; i < 20000; ++i) many_line += "C" + std::to_string(i) + " ";
  std::vector<cli_case> cases;
  for (const char* jobs : {"1", "8"}) {
    cli_case stdin_twice{"standard input read twice, as by one thread",
                         {pad},
                         {"--list-class", "--list-filename", "-j", jobs,
                          "Pad.java", "/dev/stdin", "/dev/stdin"},
                         "Pad.java: Pad \n/dev/stdin: " + many_line + "\n", "", 0};
    stdin_twice.stdin_bytes = many;
    cases.push_back(stdin_twice);
    cli_case merged{"an error after the lines before it, in merged streams",
                    with(abc, pad.first, pad.second),
                    {"--list-class", "-j", jobs, "A.java", "B.java", "Pad.java",
                     "C.java", "missing.java", "A.java"},
                    "A \nB \nPad \nC \njdecls: error: File not found `missing.java'\n",
                    "", 1};
    merged.merge_stderr = true;
    cases.push_back(merged);
    cli_case warnings{"warnings between the lines, in merged streams",
                      with(with(abc, pad.first, pad.second), "G.java", "class G<T> {}"),
                      {"--list-class", "--warn-stops", "-j", jobs, "A.java",
                       "G.java", "Pad.java", "G.java", "B.java"},
                      "A \nG.java:1:8: warning: parse stopped at a syntax "
                      "error; later declarations are not listed\nG \nPad \n"
                      "G.java:1:8: warning: parse stopped at a syntax "
                      "error; later declarations are not listed\nG \nB \n",
                      "", 0};
    warnings.merge_stderr = true;
    cases.push_back(warnings);
  }
  run_cli_cases(cases);
}

TEST(Jobs, MemoryExhaustedByANameKeepsTheLinesBefore) {
  std::string names = "Pad.java\n", lines = "Pad \n";
  for (int i = 0; i < 600; ++i) {
    names += "A.java\n";
    lines += "A \n";
  }
  std::vector<cli_case> cases;
  for (const char* jobs : {"1", "8"}) {
    // The last name alone outgrows the address space.
    cli_case long_name{"memory exhausted by a listed name keeps every line before",
                       with(with(abc, pad.first, pad.second), "list.txt",
                            names + std::string(128 << 20, 'x')),
                       {"--list-class", "-j", jobs, "--files-from", "list.txt"},
                       lines, "jdecls: error: virtual memory exhausted\n", 1};
    long_name.address_space_limit = 100L << 20;
    cases.push_back(long_name);
  }
  run_cli_cases(cases);
}

// Names on standard input that stop coming for a while, output to a
// terminal: the lines of the files named so far appear at once.
TEST(Jobs, AStalledListHoldsBackNoFinishedLine) {
  char dir_template[] = "/tmp/jdecls-stall-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  std::ofstream(dir + "/" + pad.first) << pad.second;
  std::ofstream(dir + "/A.java") << "class A {}";
  std::string names = "Pad.java\n";
  for (int i = 0; i < 40; ++i) names += "A.java\n";
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    std::string side = ptsname(terminal);
    int names_pipe[2];
    ASSERT_EQ(pipe(names_pipe), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int out = open(side.c_str(), O_WRONLY | O_NOCTTY);
      if (out < 0 || chdir(dir.c_str()) != 0) _exit(127);
      dup2(names_pipe[0], 0);
      dup2(out, 1);
      close(names_pipe[0]);
      close(names_pipe[1]);
      execl(JDECLS_BINARY, "jdecls", "--list-class", "-j", jobs,
            "--files-from", "-", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(names_pipe[0]);
    ASSERT_EQ(write(names_pipe[1], names.data(), names.size()),
              static_cast<ssize_t>(names.size()));
    // The list stays open; every line must come within two seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::string seen;
    long line_ends = 0;
    while (line_ends < 41 && std::chrono::steady_clock::now() < deadline) {
      pollfd ready = {terminal, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      char block[4096];
      ssize_t got = read(terminal, block, sizeof block);
      if (got <= 0) break;
      seen.append(block, static_cast<size_t>(got));
      line_ends = std::count(seen.begin(), seen.end(), '\n');
    }
    EXPECT_EQ(line_ends, 41) << seen;
    close(names_pipe[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(terminal);
  }
  std::filesystem::remove_all(dir);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Reads all of fd into a string.
std::string read_all(int fd) {
  std::string text;
  char block[4096];
  ssize_t got;
  while ((got = read(fd, block, sizeof block)) > 0)
    text.append(block, static_cast<size_t>(got));
  return text;
}

// Address spaces from too small to start at all to roomy: wherever a thread
// cannot be started, the run goes on without it and says so once; no limit
// gives anything but the whole report or a failure to start.
TEST(Jobs, ThreadsThatCannotStartAreDoneWithout) {
  char dir_template[] = "/tmp/jdecls-threads-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  std::ofstream(dir + "/" + pad.first) << pad.second;
  std::ofstream(dir + "/A.java") << "class A {}";
  const std::string warned =
      "jdecls: warning: Can't start a worker thread; the files run on one "
      "thread\n";
  int reports = 0, warnings = 0;
  // From 2 MB: below that the program, with both levels' tables, cannot
  // even be loaded (the loader itself faults).
  for (long limit = 2000; limit <= 16000; limit += 250) {
    SCOPED_TRACE("ulimit -v " + std::to_string(limit));
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct rlimit space;
      space.rlim_cur = space.rlim_max = static_cast<rlim_t>(limit) << 10;
      if (chdir(dir.c_str()) != 0 || setrlimit(RLIMIT_AS, &space) != 0) _exit(126);
      dup2(out[1], 1);
      dup2(err[1], 2);
      close(out[0]); close(out[1]); close(err[0]); close(err[1]);
      execl(JDECLS_BINARY, "jdecls", "--list-class", "-j", "2", "Pad.java",
            "A.java", "A.java", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    std::string output = read_all(out[0]), errors = read_all(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) {
      ++reports;
      EXPECT_EQ(output, "Pad \nA \nA \n");
      if (errors == warned) ++warnings;
      else EXPECT_EQ(errors, "");
    } else {
      // Too small to load the program or to run a single file (after its
      // worker could not start, or before).
      const std::string exhausted = "jdecls: error: virtual memory exhausted\n";
      EXPECT_TRUE(WEXITSTATUS(status) == 127 || errors == exhausted ||
                  errors == warned + exhausted)
          << errors;
    }
  }
  EXPECT_GT(reports, 0);
  EXPECT_GT(warnings, 0) << "no limit left the run without its worker";
  std::filesystem::remove_all(dir);
}
#endif

// A character literal whose quote ends a long line, as file 301 of a list
// after files that stop on short lines: each place is read from the line
// its token starts in, never from a later line nor from what the thread's
// previous file left.
TEST(Jobs, StopPlacesDependOnTheirFileAlone) {
  file_list files = {pad, {"W.java", "class'\nc"}};
  files.push_back({"Crash.java", "class A {}" + std::string(100000, ' ') +
                                     "'\r/"});
  std::string list = "Pad.java\n", out = "Pad \n", err;
  for (int i = 0; i < 300; ++i) {
    list += "W.java\n";
    err += "W.java:1:6: warning: parse stopped at a syntax error; "
           "later declarations are not listed\n";
  }
  list += "Crash.java\nW.java\n";
  out += "A \n";
  err += "Crash.java:1:100011: warning: parse stopped at a syntax "
         "error; later declarations are not listed\n"
         "W.java:1:6: warning: parse stopped at a syntax error; "
         "later declarations are not listed\n";
  files.push_back({"list.txt", list});
  std::vector<cli_case> cases;
  for (const char* jobs : {"1", "8"})
    cases.push_back({"a quote before a line end, file 301", files,
                     {"--list-class", "--warn-stops", "-j", jobs,
                      "--files-from", "list.txt"},
                     out, err, 0});
  run_cli_cases(cases);
}

// Thousands of files in flight, some of them with names and reports too
// large for the room their block has for texts: each comes in its place,
// with its warnings, at every number of threads.
TEST(Jobs, ManyFilesAndLargeTextsInOrder) {
  std::string wide_source, wide_line;
  for (int i = 0; i < 1000; ++i) {
    std::string name = "W" + std::to_string(1000 + i) + std::string(55, 'w');
    wide_source += "class " + name + " {}\n";
    wide_line += name + " ";
  }
  const std::string long_name = "L" + std::string(200, 'x') + ".java";
  file_list files = {pad,
                     {"Wide.java", wide_source},
                     {long_name, "class L {}"},
                     {"G.java", "class G<T> {}"}};
  std::string list = "Pad.java\n", out = "Pad \n", err;
  for (int i = 0; i < 3000; ++i) {
    if (i % 97 == 0) {
      list += "Wide.java\n";
      out += wide_line + "\n";
    } else if (i % 89 == 0) {
      list += "G.java\n";
      out += "G \n";
      err += "G.java:1:8: warning: parse stopped at a syntax error; later "
             "declarations are not listed\n";
    } else {
      list += long_name + "\n";
      out += "L \n";
    }
  }
  files.push_back({"list.txt", list});
  std::vector<cli_case> cases;
  for (const char* jobs : {"1", "3", "8", "64"})
    cases.push_back({"names and reports beyond a block's room", files,
                     {"--list-class", "--warn-stops", "-j", jobs,
                      "--files-from", "list.txt"},
                     out, err, 0});
  run_cli_cases(cases);
}

// A line longer than one atomic write goes out as it grows; the lines
// around it stay whole, and a worker's long line comes in its turn.
TEST(Jobs, LongLinesInOrder) {
  std::string names, source;
  for (int i = 0; i < 20000; ++i) {
    source += "class C" + std::to_string(i) + " {} ";
    names += "p.C" + std::to_string(i) + " ";
  }
  file_list files = {{"A.java", "class A {}"},
                     {"Long.java", "package p; " + source},
                     {"B.java", "class B {}"}};
  for (const char* jobs : {"1", "3"})
    run_cli_case({"a 200 KB line between two short ones", files,
                  {"--list-class", "-j", jobs, "A.java", "Long.java", "B.java",
                   "Long.java"},
                  "A \n" + names + "\nB \n" + names + "\n", "", 0});
}

}  // namespace
