// Runs build/jdecls (or another program of the build) on a table of cases.  Each case keeps its input files and
// the exact expected bytes of standard output and standard error together.
#ifndef JDECLS_TESTS_CLI_HARNESS_H
#define JDECLS_TESTS_CLI_HARNESS_H

#include <string>
#include <utility>
#include <vector>

struct cli_case {
  const char* name;
  // Files created in a fresh working directory before the run: path, bytes.
  std::vector<std::pair<std::string, std::string>> files;
  // Arguments after argv[0], which is the program's file name ("jdecls").
  std::vector<std::string> args;
  std::string expected_stdout;
  std::string expected_stderr;
  int expected_status = 0;
  // Paths, relative to the working directory, that must or must not exist
  // after the run, and the exact contents expected of some of them.
  std::vector<std::string> must_exist = {};
  std::vector<std::string> must_not_exist = {};
  std::vector<std::pair<std::string, std::string>> expected_files = {};
  // When set, standard output goes to this path instead of a pipe: emptied,
  // or with stdout_append opened for appending, as `>>` does.
  std::string stdout_path = {};
  bool stdout_append = false;
  // When set, standard error goes where standard output goes (`2>&1`).
  bool merge_stderr = false;
  // When not 0, the tool runs with its address space limited to this many
  // bytes (cases that set it are skipped in sanitizer builds, whose runtime
  // reserves far more address space than any limit worth testing).
  long address_space_limit = 0;
  // The program to run, when not build/jdecls.
  std::string binary = {};
  // Links made in the working directory after the files: link path, target.
  std::vector<std::pair<std::string, std::string>> symlinks = {};
  std::vector<std::pair<std::string, std::string>> hard_links = {};
  // When set, standard input comes from this path instead of the runner's.
  std::string stdin_path = {};
  // Descriptors (0, 1, 2) that the tool starts with closed: what it writes
  // to a closed 1 or 2 reaches no pipe, so the expected text is empty.
  std::vector<int> closed_descriptors = {};
  // The bytes the program reads on standard input, when stdin_path is not
  // set.
  std::string stdin_bytes = {};
  // When not 0, the tool may have no more descriptors open than this
  // (RLIMIT_NOFILE), its three standard ones included.
  int descriptor_limit = 0;
  // When set, standard error is expected_stderr followed by the system's
  // wording of an error and a newline: the C library's text, which differs
  // between the libraries the tool is built with.
  bool stderr_ends_in_reason = false;
  // Named pipes made in the working directory (path, bytes): a thread of
  // the runner writes the bytes into each once the tool has run a while and
  // holds it open, so that the tool finds no writer at first.
  std::vector<std::pair<std::string, std::string>> late_pipes = {};
  // Directories made in the working directory after the files (empty ones,
  // say), and directories that the tool may not read (mode 0; the case is
  // skipped when the runner is the superuser, whom no mode stops).
  std::vector<std::string> directories = {};
  std::vector<std::string> unreadable_directories = {};
};

// Runs one case and records every mismatch as a test failure.
void run_cli_case(const cli_case& c);

// Runs every case of a table, each under its name.
void run_cli_cases(const std::vector<cli_case>& cases);

// The bytes of a file of the source tree (for cases over examples/).
std::string read_source_tree_file(const std::string& relative_path);

#endif
