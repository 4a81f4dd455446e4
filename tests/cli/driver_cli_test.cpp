// The command line and the run loop, through the real binary.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_harness.h"

namespace {

// Tables of whole runs of the tool: a case gives arguments and input files, and the harness starts
// the program in a fresh directory and compares its output, error text, exit status and chosen
// files byte for byte. The brace lists follow the field order of cli_case: name, files, args,
// stdout, stderr and status, then must_exist, must_not_exist and expected_files. Fields further
// down the struct are assigned to a named case before the table copies it. No case sees the files
// of another, so the order of cases does not matter.
const std::pair<std::string, std::string> empty_java = {"a.java", ""};
// Both empty sources declare no type, so listing them prints nothing, not even a newline.
// NoInputIsEverWritten has a local b_java that hides this one: there the path is B.java and the
// file holds a class.
const std::pair<std::string, std::string> b_java = {"b.java", ""};

// Standard output is empty and the status 0 in every case here, so the cases are told apart by
// standard error and by whether out.txt exists. missing.java is never created: silence about it
// shows that without a mode no source is opened, since the same name under --list-class is a fatal
// error in SourceFiles.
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
       {empty_java}, {"-x", "--list-class", "-", "a.java", "--LIST-CLASS", "---"},
       "",
       "jdecls: warning: Unrecognized argument `-x'\n"
       "jdecls: warning: Unrecognized argument `-'\n"
       "jdecls: warning: Unrecognized argument `--LIST-CLASS'\n"
       "jdecls: warning: Unrecognized argument `---'\n",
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

// The conflict message names the modes in a fixed order, not in that of the arguments:
// --print-main, then --list-class, then --list-class-files. So `--list-class-files --list-class`
// is reported with --list-class first, and with all three given --list-class-files is not
// mentioned.
TEST(CommandLine, ConflictAndOutputFile) {
  // In the case where -o is followed by --list-class, the status 0 shows that the operand was not
  // also read as a mode, which would conflict with --print-main. An empty source still creates or
  // empties the output file. The /dev/full case needs a source with a class, because the device
  // refuses only bytes that are really written.
  run_cli_cases({
      {"both modes: the conflict, and nothing is created",
       {empty_java}, {"--print-main", "--list-class", "a.java", "-o", "out.txt"},
       "",
       "jdecls: error: Options `--print-main' and `--list-class' can't be "
       "turned on at the same time\n",
       1, {}, {"out.txt"}},
      {"the conflict names the two modes given",
       {empty_java}, {"--list-class-files", "--list-class", "a.java"}, "",
       "jdecls: error: Options `--list-class' and `--list-class-files' can't "
       "be turned on at the same time\n",
       1},
      {"of three, the first two",
       {empty_java},
       {"--list-class-files", "--print-main", "--list-class", "a.java"}, "",
       "jdecls: error: Options `--print-main' and `--list-class' can't be "
       "turned on at the same time\n",
       1},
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

// A source of about `size` bytes: `head`, lines of comments and strings
// with escapes and non-ASCII characters (so that the ends of reads fall
// inside them), then `tail`.
std::string large_source(const std::string& head, size_t size,
                         const std::string& tail) {
  // The head counts towards the size, which is a lower bound: the loop stops after the first line
  // that reaches it, and the tail comes on top.
  std::string text = head;
  // The filler is comments and blanks only, so it adds no type to the listing. Its three lines are
  // 24, 22 and 5 bytes, 51 in a round; as 51 is odd, reads that end at multiples of a power of two
  // keep falling at different places in the round. For stopped.java the head is 19 bytes, 783
  // rounds bring it to 39952, and three more lines end it at 40003.
  for (int i = 0; text.size() < size; ++i)
    text += i % 3 == 0   ? "// caf\xC3\xA9 \\u0041 \\\\ line\n"
            : i % 3 == 1 ? "/* \\u0041 \xE2\x82\xAC ** */ \r\n"
                         : "   \t\n";
  // The tail starts at or after `size` bytes, so a type declared in it is listed only if the parse
  // was really fed up to the end of the file.
  return text + tail;
}

TEST(CommandLine, SourceFiles) {
  // Past the first read of a large file, what the parse reaches is read on.
  const std::string large =
      large_source("class A {}\n", 100000, "class B { String s = \"\\u0041\"; }\n");
  const std::string stopped = large_source("class C {}\nclass {\n", 40000, "class D {}\n");
  run_cli_cases({
      {"large files, read as far as their parse goes",
       {{"large.java", large}, {"stopped.java", stopped}},
       {"--list-class", "--warn-stops", "large.java", "stopped.java"},
       "A B \nC \n",
       "stopped.java:2:7: warning: parse stopped at a syntax error; later "
       "declarations are not listed\n"},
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

// The help text is compared byte for byte, so any change to the tool's wording or spacing must be
// made here as well. The literals are joined without a separator, hence the newline that closes
// each line of the text.
const char* usage =
    "Usage: jdecls --list-class [--list-filename] [OPTION]... [--] FILE...\n"
    "  or:  jdecls --print-main [OPTION]... [--] FILE...\n"
    "  or:  jdecls --list-class-files [--list-filename] [OPTION]... [--] FILE...\n"
    "  or:  jdecls --format=json [OPTION]... [--] FILE...\n"
    "  or:  jdecls --help | --version\n"
    "List the types that Java source files declare (Java 1.1, or Java 25 with\n"
    "--source 25), or the class that declares the main method; one line per\n"
    "file.\n"
    "\n"
    "  --list-class     list the types each file declares\n"
    "  --list-class-files\n"
    "                   list the class files each file compiles to, as paths\n"
    "                   relative to the output directory\n"
    "  --list-filename  with --list-class or --list-class-files, begin each line\n"
    "                   with the file's name\n"
    "  --print-main     print the class that declares the main method\n"
    "  --format FORMAT  lines (the default) for the reports above, or json for\n"
    "                   one JSON object per file, with both reports, the kind,\n"
    "                   place and binary name of each type, and where the parse\n"
    "                   stopped; json needs neither --list-class nor --print-main\n"
    "  -o FILE          write the report to FILE instead of standard output\n"
    "  --files-from FILE\n"
    "                   read more file names from FILE (- for standard input),\n"
    "                   one per line, after those on the command line\n"
    "  --files0-from FILE\n"
    "                   the same, with each name ended by NUL (find -print0)\n"
    "  -r, --recursive  a directory stands for the .java files under it, in\n"
    "                   byte order of their paths, symbolic links not followed\n"
    "  -j, --jobs N     run the files on N threads (default: one per CPU); the\n"
    "                   output is that of one thread, in input order\n"
    "  --warn-stops     warn where a parse stopped or recovered from a syntax error\n"
    "  --source VERSION read the Java language of VERSION: 1.1 (the default), or\n"
    "                   a release from 5 to 25 (or 1.5 to 1.8) for the Java 25\n"
    "                   language\n"
    "  --               end of options: every later argument is a file name\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "An unknown or misspelt option is only a warning: the run goes on and the\n"
    "exit status stays 0.  Scripts should treat any output on standard error\n"
    "as a failure, for example:\n"
    "  errors=$(jdecls --list-class -o out.txt \"$@\" 2>&1) && [ -z \"$errors\" ]\n"
    "Write ./* or -- before a glob, so that no file name is taken for an option.\n"
    "\n"
    "Full documentation: man jdecls\n";
// The number comes from JDECLS_VERSION, so a new version needs no change here. The first literal
// is wrapped in std::string because + cannot join two plain literals.
const std::string version = std::string("jdecls ") + JDECLS_VERSION + "\n";
// A listed name is followed by a space, the last one on a line too, so listing this file gives `A
// `, with the space, and a newline.
const std::pair<std::string, std::string> a_class = {"A.java", "class A {}\n"};

// In the case with both options --version stands before --help, so the version is printed. Its
// empty standard error also shows that neither the unknown -x nor the pair of conflicting modes
// was reported. The two operand cases show the limit of that rule: a word taken as the operand of
// -o or --files-from is no longer an option, so the run goes on and prints no help or version.
TEST(CommandLine, HelpAndVersion) {
  run_cli_cases({
      {"--help", {}, {"--help"}, usage, "", 0},
      {"--version", {}, {"--version"}, version, "", 0},
      {"the first of them wins over everything else: no warning, nothing opened",
       {empty_java},
       {"-x", "--print-main", "--list-class", "-o", "out.txt", "missing.java",
        "--version", "--help"},
       version, "", 0, {}, {"out.txt"}},
      {"--help as the operand of -o names the output file",
       {empty_java}, {"--list-class", "-o", "--help", "a.java"}, "", "", 0,
       {"--help"}},
      {"--version as the operand of a list option names the list",
       {empty_java, {"--version", "a.java\n"}},
       {"--list-class", "--files-from", "--version"}, "", "", 0},
      {"--version after -- names a source file",
       {}, {"--list-class", "--", "--version"}, "",
       "jdecls: error: File not found `--version'\n", 1},
  });
}

// In the second case --list-class comes after -- and so sets no mode; with no mode nothing is
// opened, which is why the absent file of that name causes no error. In the last case -o has
// consumed the --, so -x is still read as an option and draws its warning, and the report lands in
// a file called `--`.
TEST(CommandLine, EndOfOptions) {
  run_cli_cases({
      {"after -- every argument is a source file, dashes and all",
       {{"-o", "class O {}"}, {"-x.java", "class X {}"}},
       {"--list-class", "--list-filename", "--", "-o", "-x.java"},
       "-o: O \n-x.java: X \n", "", 0},
      {"options after -- are file names too",
       {a_class}, {"--", "--list-class", "A.java"}, "", "", 0},
      {"a second -- is a file name",
       {}, {"--list-class", "--", "--"}, "", "jdecls: error: File not found `--'\n", 1},
      {"-- as the operand of -o names the output file, and ends nothing",
       {a_class}, {"--list-class", "-o", "--", "-x", "A.java"}, "",
       "jdecls: warning: Unrecognized argument `-x'\n", 0, {}, {},
       {{"--", "A \n"}}},
  });
}

// The refused cases list the source again among the expected files, so the harness reads it back
// after the run and shows that it was neither emptied nor overwritten. An error message alone
// would not prove that.
TEST(CommandLine, OutputFileThatIsAnInput) {
  const std::string a_main = "class A { public static void main(String[] a) {} }\n";
  const std::pair<std::string, std::string> a_java = {"A.java", a_main};
  cli_case through_symlink_output{
      "through a symbolic link named by -o", {a_java},
      {"--list-class", "-o", "link.java", "A.java"}, "",
      "jdecls: error: Output file `link.java' is also an input\n", 1,
      {}, {}, {a_java}};
  // The pair is link path, then target. It is assigned here because symlinks stands too far down
  // cli_case for the brace list to reach it without spelling out the fields between.
  through_symlink_output.symlinks = {{"link.java", "A.java"}};
  // The copy must come after the link has been set, so that the second case has it too. Only the
  // roles are swapped: the message quotes the operand of -o as given, link.java in the first case
  // and A.java in this one.
  cli_case through_symlink_source = through_symlink_output;
  through_symlink_source.name = "through a symbolic link named as a source";
  through_symlink_source.args = {"--list-class", "-o", "A.java", "link.java"};
  through_symlink_source.expected_stderr =
      "jdecls: error: Output file `A.java' is also an input\n";
  // Both names belong to one file, so writing through either would change both; the expected files
  // therefore check the contents under each name.
  cli_case through_hard_link{
      "through a hard link", {a_java},
      {"--print-main", "-o", "hard.java", "A.java"}, "",
      "jdecls: error: Output file `hard.java' is also an input\n", 1,
      {}, {}, {a_java, {"hard.java", a_main}}};
  through_hard_link.hard_links = {{"hard.java", "A.java"}};
  // missing.java stands before out.java among the sources, yet the error is about out.java: the
  // comparison is done before any source is opened. new.java does not exist when the run starts,
  // so there is nothing to protect; naming it as a source as well adds neither a line nor an
  // error.
  run_cli_cases({
      {"-o naming the source: nothing is emptied", {a_java},
       {"--list-class", "-o", "A.java", "A.java"}, "",
       "jdecls: error: Output file `A.java' is also an input\n", 1,
       {}, {}, {a_java}},
      {"-o naming a later source, checked before any file is read",
       {a_java, {"out.java", "class Out {}"}},
       {"--list-class", "-o", "out.java", "A.java", "missing.java", "out.java"}, "",
       "jdecls: error: Output file `out.java' is also an input\n", 1,
       {}, {}, {a_java, {"out.java", "class Out {}"}}},
      through_symlink_output,
      through_symlink_source,
      through_hard_link,
      {"a new -o file is created as before, even when also named as a source",
       {a_java}, {"--list-class", "-o", "new.java", "A.java", "new.java"}, "", "", 0,
       {}, {}, {{"new.java", "A \n"}}},
      {"/dev/null is not a regular file: not compared",
       {a_java}, {"--list-class", "-o", "/dev/null", "/dev/null", "A.java"}, "", "", 0},
      {"/dev/stdout on a pipe is not compared",
       {a_java}, {"--list-class", "-o", "/dev/stdout", "A.java"}, "A \n", "", 0},
  });
}

// No file that the run reads, a source or a list, is emptied or written,
// whether it is named by -o, by a list, or is standard output.
TEST(CommandLine, NoInputIsEverWritten) {
  const std::pair<std::string, std::string> a_java = {"A.java", "class A {}\n"};
  const std::pair<std::string, std::string> b_java = {"B.java", "class B {}\n"};
  const std::pair<std::string, std::string> list = {"list.txt", "A.java\n"};
  // Takes the case by value and returns the changed copy, so that a brace list can be wrapped
  // inside the table. Appending matters: opened the other way, B.java would be emptied by the
  // harness before the tool started. Standard output no longer goes to the pipe, so these cases
  // expect empty text there and check B.java through the expected files.
  auto appending = [](cli_case c) {
    c.stdout_path = "B.java";
    c.stdout_append = true;
    return c;
  };
  cli_case list_from_stdin{
      "-o naming the list on standard input", {a_java, list},
      {"--list-class", "--files-from", "-", "-o", "list.txt"}, "",
      "jdecls: error: Output file `list.txt' is also an input\n", 1,
      {}, {}, {list}};
  // The harness opens list.txt as descriptor 0, and the tool knows this input only as `-`.
  // Comparing names could not find the clash with -o; the open file itself has to be compared.
  list_from_stdin.stdin_path = "list.txt";
  // The wording depends on how the output was given: a file named by -o is `also an input`, while
  // redirected standard output gives `input file is output file`. Where a listed source is the
  // output, the sources before it do have types to report, and the unchanged file shows that none
  // of those lines was written. In the last case B.java is not an input, so its old line stays and
  // `A ` follows it.
  run_cli_cases({
      {"-o naming the list", {a_java, list},
       {"--list-class", "--files-from", "list.txt", "-o", "list.txt"}, "",
       "jdecls: error: Output file `list.txt' is also an input\n", 1,
       {}, {}, {list}},
      list_from_stdin,
      {"-o naming a source that a list names: the file is left as it was",
       {a_java, list, b_java},
       {"--list-class", "-o", "A.java", "B.java", "--files-from", "list.txt"}, "",
       "jdecls: error: Output file `A.java' is also an input\n", 1,
       {}, {}, {a_java}},
      {"-o with a list: the report replaces the file's lines at the end",
       {a_java, b_java, {"list.txt", "A.java\nB.java\n"}, {"out.txt", "old\nlines\n"}},
       {"--list-class", "--files-from", "list.txt", "-o", "out.txt"}, "", "", 0,
       {}, {}, {{"out.txt", "A \nB \n"}}},
      {"-o with a list: a fatal error keeps the lines before it",
       {a_java, {"list.txt", "A.java\nnone.java\n"}, {"out.txt", "old\n"}},
       {"--list-class", "--files-from", "list.txt", "-o", "out.txt"}, "",
       "jdecls: error: File not found `none.java'\n", 1,
       {}, {}, {{"out.txt", "A \n"}}},
      appending({"standard output appending to a source", {a_java, b_java},
                 {"--list-class", "A.java", "B.java"}, "",
                 "jdecls: error: B.java: input file is output file\n", 1,
                 {}, {}, {b_java}}),
      appending({"standard output appending to a list", {a_java, {"B.java", "A.java\n"}},
                 {"--list-class", "--files-from", "B.java"}, "",
                 "jdecls: error: B.java: input file is output file\n", 1,
                 {}, {}, {{"B.java", "A.java\n"}}}),
      appending({"standard output appending to a listed source: nothing is written",
                 {a_java, b_java, {"list.txt", "A.java\nB.java\n"}},
                 {"--list-class", "-j", "1", "--files-from", "list.txt"}, "",
                 "jdecls: error: B.java: input file is output file\n", 1,
                 {}, {}, {b_java}}),
      appending({"standard output appended to with a list, at the end of the run",
                 {a_java, {"list.txt", "A.java\n"}, b_java},
                 {"--list-class", "--files-from", "list.txt"}, "", "", 0,
                 {}, {}, {{"B.java", "class B {}\nA \n"}}}),
  });
}

// The case run with descriptor fd closed.
cli_case closing(int fd, cli_case c) {
  // The braces make a list of one element whose value is fd, not a list of fd elements, and
  // replace any descriptors set before. The harness closes them after its own redirections, just
  // before it starts the program.
  c.closed_descriptors = {fd};
  return c;
}

// With descriptor 2 closed, the next file opened would take that number, as the system hands out
// the lowest free one, and diagnostics would then be written into the report. out.txt holding only
// `A ` shows that this does not happen. The message itself has nowhere to go, so only the status 1
// tells of the missing source.
TEST(CommandLine, StandardDescriptors) {
  const std::string cannot_write = "jdecls: error: Can't write standard output\n";
  cli_case from_stdin{"/dev/stdin as a source file", {a_class},
                      {"--list-class", "/dev/stdin"}, "A \n", "", 0};
  // The child opens this path after changing to the case's directory, so it is the A.java made for
  // the case.
  from_stdin.stdin_path = "A.java";
  run_cli_cases({
      closing(2, {"stderr closed: a diagnostic does not land in the -o file",
                  {a_class}, {"--list-class", "-o", "out.txt", "A.java", "nope.java"},
                  "", "", 1, {}, {}, {{"out.txt", "A \n"}}}),
      closing(1, {"stdout closed: the report fails as it always did",
                  {a_class}, {"--list-class", "A.java"}, "", cannot_write, 1}),
      closing(1, {"stdout closed: so does a report that writes nothing",
                  {empty_java}, {"--list-class", "a.java"}, "", cannot_write, 1}),
      closing(1, {"stdout closed: so does --help", {}, {"--help"}, "", cannot_write, 1}),
      closing(1, {"stdout closed: -o /dev/stdout still cannot be opened",
                  {a_class}, {"--list-class", "-o", "/dev/stdout", "A.java"}, "",
                  "jdecls: error: Can't open output file `/dev/stdout'\n", 1}),
      closing(1, {"stdout closed: an -o file gets the report",
                  {a_class}, {"--list-class", "-o", "out.txt", "A.java"}, "", "", 0,
                  {}, {}, {{"out.txt", "A \n"}}}),
      closing(0, {"stdin closed: /dev/stdin reads as /dev/null",
                  {}, {"--list-class", "/dev/stdin"}, "", "", 0}),
      from_stdin,
  });
}


// -r: a directory operand stands for its .java files, as
// `find DIR -name '*.java' -type f | LC_ALL=C sort` lists them.
TEST(CommandLine, Recursive) {
  // '/' sorts after '.': a.b/c.java comes before a/b.java, although a
  // directory-by-directory walk in name order would reach a/ first.
  const std::vector<std::pair<std::string, std::string>> tree = {
      {"t/a/b.java", "class AB {}"},     {"t/a.b/c.java", "class ABC {}"},
      {"t/z.java", "class Z {}"},        {"t/d/x/q.java", "class Q {}"},
      {"t/a/notes.txt", "class N {}"},   {"t/.java", "class H {}"},
      {"t/a/B.java", "class Upper {}"},  {"t/a-b.java", "class Dash {}"},
  };
  // After `t/a` the next bytes decide: `-` sorts before `.`, and `.` before `/`, giving a-b.java,
  // a.b/c.java and then the files in a/. Capitals sort before small letters, so B.java precedes
  // b.java. notes.txt lacks the suffix and is left out, while a file called just `.java` counts.
  const std::string tree_lines =
      "t/.java: H \nt/a-b.java: Dash \nt/a.b/c.java: ABC \nt/a/B.java: Upper \n"
      "t/a/b.java: AB \nt/d/x/q.java: Q \nt/z.java: Z \n";
  cli_case links{"symbolic links under the directory are neither followed nor "
                 "listed; the operand itself is followed",
                 tree, {"-r", "--list-class", "--list-filename", "link"},
                 "link/.java: H \nlink/a-b.java: Dash \nlink/a.b/c.java: ABC \n"
                 "link/a/B.java: Upper \nlink/a/b.java: AB \nlink/d/x/q.java: Q \n"
                 "link/z.java: Z \n",
                 "", 0};
  // Targets are relative to the directory of the link, so ../z.java in t/a means t/z.java. Neither
  // link inside the tree shows up in the expected lines; following dlink would list q.java a
  // second time. The third link is the operand, and the printed paths begin with its name, not
  // with that of its target.
  links.symlinks = {{"t/a/link.java", "../z.java"}, {"t/a/dlink", "../d"},
                    {"link", "t"}};
  cli_case empty{"an empty directory gives nothing; a file operand is read "
                 "whatever its name",
                 {a_class, {"B.txt", "class B {}"}},
                 {"-r", "--list-class", "A.java", "empty", "B.txt"}, "A \nB \n", "", 0};
  // Creating the nested path also creates `empty`, so the walk meets a subdirectory as well and
  // still finds nothing to list.
  empty.directories = {"empty/sub"};
  cli_case from_stdin{"a directory named in a list is walked in its place",
                      tree, {"--recursive", "--list-class", "--files0-from", "-"},
                      "Z \nH \nDash \nABC \nUpper \nAB \nQ \nZ \n", "", 0};
  // The length is given because the text holds a NUL: 8 bytes of t/z.java, the NUL and the final t
  // make 10, where a plain literal would end after 8. The last name has no NUL after it and must
  // still be read. z.java is listed twice, once by its own name and once from the walk of t.
  from_stdin.stdin_bytes = std::string("t/z.java\0t", 10);
  // Operands are walked in the order given and only the files within one directory are sorted.
  // Errors come at the operand's turn: `Q ` is printed before the missing name is reported. In the
  // last case t/A.java comes before the output file in the walk, yet t/B.java keeps its old
  // contents, so no line was written early.
  run_cli_cases({
      {"in byte order of the whole paths", tree,
       {"-r", "--list-class", "--list-filename", "t"}, tree_lines, "", 0},
      {"names as find prints them: a trailing slash is not doubled", tree,
       {"-r", "--list-class", "--list-filename", "-j", "1", "t/d/", "t//d"},
       "t/d/x/q.java: Q \nt//d/x/q.java: Q \n", "", 0},
      links,
      empty,
      from_stdin,
      {"among the arguments, in their order", tree,
       {"-r", "--list-class", "t/z.java", "t/d", "t/a.b/c.java"}, "Z \nQ \nABC \n",
       "", 0},
      {"without -r a directory stays no source file", tree,
       {"--list-class", "t/z.java", "t", "t/a/b.java"}, "Z \n",
       "jdecls: error: File not found `t'\n", 1},
      {"a missing name under -r is a file not found", tree,
       {"-r", "--list-class", "t/d", "none"}, "Q \n",
       "jdecls: error: File not found `none'\n", 1},
      {"the -o file found in the tree ends the run at its turn, left as it was",
       {{"t/A.java", "class A {}"}, {"t/B.java", "class B {}"},
        {"t/C.java", "class C {}"}},
       {"-r", "--list-class", "-o", "t/B.java", "t"}, "",
       "jdecls: error: Output file `t/B.java' is also an input\n", 1,
       {}, {}, {{"t/B.java", "class B {}"}}},
  });
}

// Many files in nested directories, on worker threads: the order is still
// that of the sorted paths.
TEST(CommandLine, RecursiveOnThreads) {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> paths;
  // The names share the letter a and differ in what follows it, around the place where `/` sorts,
  // so sorting directory by directory would give another order than sorting whole paths. Three
  // levels of six names make 216 files.
  const char* parts[] = {"a", "a.b", "a-b", "A", "a_b", "ab"};
  const std::string padding(2000, ' ');
  int n = 0;
  for (const char* top : parts)
    for (const char* middle : parts)
      for (const char* leaf : parts) {
        std::string path = std::string("src/") + top + "/" + middle + "/" + leaf + ".java";
        // The class number is the index of the file in both vectors, which grow together; the
        // expected text below relies on this to find the class of a path.
        files.push_back({path, "class C" + std::to_string(n++) + " {}" + padding});
        paths.push_back(path);
      }
  // Indices are sorted instead of the paths, so that each path keeps its class number. std::string
  // compares by unsigned byte, slashes included, which is the order the tool promises.
  std::vector<size_t> order(paths.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t x, size_t y) { return paths[x] < paths[y]; });
  std::string expected;
  // The first line is src/A/A/A.java with C129: A is entry 3 at each level, and 3*36 + 3*6 + 3 =
  // 129. The numbers thus come out of sequence, and output in order of creation would fail the
  // test.
  for (size_t i : order) expected += paths[i] + ": C" + std::to_string(i) + " \n";
  run_cli_cases({
      {"eight threads", files, {"-r", "-j", "8", "--list-class", "--list-filename", "src"},
       expected, "", 0},
  });
}

// A directory that cannot be read ends the run there, after the lines of
// the files before it.
TEST(CommandLine, RecursiveUnreadableDirectory) {
  // t/c can be read, but its class must not appear: the run ends at t/b even if files after it
  // could have been handled. A.java sorts before the failing directory, so its line is kept.
  cli_case c{"an unreadable subdirectory",
             {{"t/a/A.java", "class A {}"}, {"t/b/B.java", "class B {}"},
              {"t/c/C.java", "class C {}"}},
             {"-r", "--list-class", "t"}, "A \n",
             "jdecls: error: Can't read directory `t/b': ", 1};
  // This makes the expected error text a prefix: some wording must follow it, and the only newline
  // must be the last byte, so a second diagnostic would fail the case.
  c.stderr_ends_in_reason = true;
  c.unreadable_directories = {"t/b"};
  run_cli_case(c);
}

}  // namespace
