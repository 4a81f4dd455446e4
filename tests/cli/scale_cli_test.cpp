// Whole trees in one run: file names from lists, worker threads, and the
// end of a run in input order whatever thread met the fault.
#include <gtest/gtest.h>

#include <string>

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

    args = {"--list-class", "-j", jobs, "-o", "/dev/full"};
    before.clear();
    cases.push_back({"the output device is full",
                     around("C.java", {{"C.java", "class C {}"}}, &args, &before), args, "",
                     "jdecls: error: Can't write output file `/dev/full'\n",
                     1});
  }
  run_cli_cases(cases);
}

// What a worker would write to standard error waits for its file's turn.
TEST(Jobs, WarningsAndRefusalsInInputOrder) {
  const file_list files =
      with(with(with(abc, "G.java", "class G<T> {}"), pad.first, pad.second),
           "list.txt", "A.java\nout.txt\nB.java\n");
  const std::string stop =
      "jdecls: warning: G.java:1:8: parse stopped at a syntax error; later "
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
    err += "jdecls: warning: W.java:1:6: parse stopped at a syntax error; "
           "later declarations are not listed\n";
  }
  list += "Crash.java\nW.java\n";
  out += "A \n";
  err += "jdecls: warning: Crash.java:1:100011: parse stopped at a syntax "
         "error; later declarations are not listed\n"
         "jdecls: warning: W.java:1:6: parse stopped at a syntax error; "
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
