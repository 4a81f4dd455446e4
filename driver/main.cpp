// jdecls: lists the classes and interfaces that Java source files declare,
// or the class that declares the main method.
//
// The run, in order: make sure the standard descriptors are open; answer
// --help or --version if one is asked; scan the whole argument vector for
// options (blanking them out, so that what is left are the files in
// command-line order); stop at once when no report is asked for; refuse
// both reports together; refuse an -o file that is also a source; settle
// the output stream; set up the scratch pool and the one scan context; then
// run each file (driver/run_file.h).
#include <cstdlib>
#include <cstring>

#include "driver/descriptors.h"
#include "driver/diagnostics.h"
#include "driver/output.h"
#include "driver/run_file.h"
#include "driver/settings.h"

// One line per option; kept in step with the manual page's OPTIONS.
static const char usage_text[] =
    "Usage: jdecls --list-class [--list-filename] [OPTION]... [--] FILE...\n"
    "  or:  jdecls --print-main [OPTION]... [--] FILE...\n"
    "  or:  jdecls --help | --version\n"
    "List the classes and interfaces that Java source files (Java 1.1) declare,\n"
    "or the class that declares the main method; one line per file.\n"
    "\n"
    "  --list-class     list the classes and interfaces each file declares\n"
    "  --list-filename  with --list-class, begin each line with the file's name\n"
    "  --print-main     print the class that declares the main method\n"
    "  -o FILE          write the report to FILE instead of standard output\n"
    "  --warn-stops     warn for each file whose parse stopped at a syntax error\n"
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

[[noreturn]] static void print_and_exit(const char* text) {
  output_open(nullptr);
  output_printf("%s", text);
  output_finish();
  exit(0);
}

// --help and --version win over everything else on the line: the first of
// them that stands as an option (not as the operand of -o, not after --)
// is answered, before any other argument is looked at or anything opened.
static void answer_help_or_version(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (strcmp(arg, "--") == 0) return;
    if (strcmp(arg, "-o") == 0) {
      ++i;  // its operand, whatever it looks like
    } else if (strcmp(arg, "--help") == 0) {
      print_and_exit(usage_text);
    } else if (strcmp(arg, "--version") == 0) {
      print_and_exit("jdecls " JDECLS_VERSION "\n");
    }
  }
}

// Takes the options out of argv, leaving null entries in their place; after
// "--" every argument is left as a file.  Returns the operand of the last
// "-o" that had one, or none.
static const char* scan_options(int argc, char** argv) {
  const char* output_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') continue;  // a source file, the empty name included
    if (strcmp(arg, "--") == 0) {
      argv[i] = nullptr;
      break;
    }
    if (strcmp(arg, "-o") == 0 && i + 1 < argc) {
      argv[i] = nullptr;
      output_path = argv[++i];  // whatever it looks like
    } else if (strcmp(arg, "--print-main") == 0) {
      option_print_main = 1;
    } else if (strcmp(arg, "--list-filename") == 0) {
      option_list_filename = 1;
    } else if (strcmp(arg, "--list-class") == 0) {
      option_list_class = 1;
    } else if (strcmp(arg, "--warn-stops") == 0) {
      option_warn_stops = 1;
    } else {
      report_warning("Unrecognized argument `%s'", arg);
    }
    argv[i] = nullptr;
  }
  return output_path;
}

int main(int argc, char** argv) {
  open_standard_descriptors();
  if (argc > 0 && argv[0] != nullptr) program_name = argv[0];

  answer_help_or_version(argc, argv);
  const char* output_path = scan_options(argc, argv);
  if (!option_print_main && !option_list_class) exit(0);
  if (option_print_main && option_list_class)
    report_fatal(
        "Options `--print-main' and `--list-class' can't be turned on at the "
        "same time");

  output_identity_from_path(output_path);
  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) refuse_output_as_input(argv[i]);
  if (!output_open(output_path))
    report_fatal("Can't open output file `%s'", output_path);
  output_identity_from_descriptor(output_stream);
  begin_file_runs();

  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) run_file(argv[i]);

  // Closing the output, -o file included, is where a full disk shows up.
  output_finish();
  exit(0);
}
