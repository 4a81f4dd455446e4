// jdecls: lists the classes and interfaces that Java source files declare,
// or the class that declares the main method.
//
// The run, in order: scan the whole argument vector for options (blanking
// them out, so that what is left are the files in command-line order); stop
// at once when no report is asked for; refuse both reports together; settle
// the output stream; set up the scratch pool and the one scan context; then
// run each file (driver/run_file.h).
#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/output.h"
#include "driver/run_file.h"
#include "driver/settings.h"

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
  begin_file_runs();

  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) run_file(argv[i]);

  // Closing the output, -o file included, is where a full disk shows up.
  output_finish();
  exit(0);
}
