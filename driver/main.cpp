// jdecls: lists the classes and interfaces that Java source files declare,
// or the class that declares the main method.
//
// The run, in order: scan the whole argument vector for options (blanking
// them out, so that what is left are the files in command-line order); stop
// at once when no report is asked for; refuse both reports together; settle
// the output stream; set up the scratch pool and the one scan context; then
// parse each file, ending its line if its report printed anything.
#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/memory.h"
#include "driver/settings.h"
#include "lexer/scanner.h"
#include "parser/parse.h"
#include "parser/actions.h"

// Takes the options out of argv, leaving null entries in their place.
// Returns the operand of the last "-o" that had one, or none.
static const char* scan_options(int argc, char** argv) {
  const char* output_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') continue;  // a source file, the empty name included
    if (strcmp(arg, "-o") == 0 && i + 1 < argc) {
      argv[i] = nullptr;
      output_path = argv[++i];  // whatever it looks like
    } else if (strcmp(arg, "--print-main") == 0) {
      option_print_main = 1;
    } else if (strcmp(arg, "--list-filename") == 0) {
      option_list_filename = 1;
    } else if (strcmp(arg, "--list-class") == 0) {
      option_list_class = 1;
    } else {
      report_warning("Unrecognized argument `%s'", arg);
    }
    argv[i] = nullptr;
  }
  return output_path;
}

// One file: parse it, and end its line if the report printed anything.
static void read_source_file(const char* path, long* mark) {
  input_path = path;
  if (!input_open(path)) report_fatal("File not found `%s'", path);
  java_start_file();
  parse_source();  // 0 accepted, 1 abandoned, 2 stack limit: all the same here
  if (output_position() != *mark) output_put_char('\n');
  *mark = output_position();
  input_close();
  clear_file_report();
  release_file_memory();
}

int main(int argc, char** argv) {
  if (argc > 0 && argv[0] != nullptr) program_name = argv[0];

  const char* output_path = scan_options(argc, argv);
  if (!option_print_main && !option_list_class) exit(0);
  if (option_print_main && option_list_class)
    report_fatal(
        "Options `--print-main' and `--list-class' can't be turned on at the "
        "same time");

  if (!output_open(output_path))
    report_fatal("Can't open output file `%s'", output_path);
  long mark = output_position();
  scratch_pool_init();
  java_new_scan_context();

  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) read_source_file(argv[i], &mark);

  // Closing the output, -o file included, is where a full disk shows up.
  output_finish();
  exit(0);
}
