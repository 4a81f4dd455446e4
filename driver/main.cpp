// jdecls: lists the classes and interfaces that Java source files declare,
// or the class that declares the main method.
//
// The run, in order: make sure the standard descriptors are open; answer
// --help or --version if one is asked; scan the whole argument vector for
// options (blanking them out, so that what is left are the files in
// command-line order); refuse an unknown format and an unsupported source
// version; for the lines, stop at once when no report is asked for and
// refuse both reports together; refuse a number of jobs that is no number;
// refuse an -o file that is also a source; open the file lists and settle
// the output stream; then run each file (driver/run_files.h): the file name
// arguments first, then the names of each list, with -r each directory's
// .java files in its place (base/file_names.h).
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/descriptors.h"
#include "base/diagnostics.h"
#include "base/file_names.h"
#include "base/memory.h"
#include "base/output.h"
#include "base/platform.h"
#include "driver/run_file.h"
#include "driver/run_files.h"
#include "java11/java11_parse.h"
#include "java25/java25_parse.h"
#include "lexer/scanner.h"
#include "report/report.h"

// One line per option; kept in step with the manual page's OPTIONS.
static const char usage_text[] =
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

[[noreturn]] static void print_and_exit(const char* text) {
  output_open(nullptr);
  output_printf("%s", text);
  output_finish();
  exit(0);
}

// The options whose operand is the next argument.
static bool takes_operand(const char* arg) {
  if (arg[0] != '-') return false;  // a file name, the common case
  for (const char* option :
       {"-o", "-j", "--jobs", "--files-from", "--files0-from", "--source",
        "--format"})
    if (strcmp(arg, option) == 0) return true;
  return false;
}

// --help and --version win over everything else on the line: the first of
// them that stands as an option (not as an operand, not after --) is
// answered, before any other argument is looked at or anything opened.
static void answer_help_or_version(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (strcmp(arg, "--") == 0) return;
    if (takes_operand(arg)) {
      ++i;  // its operand, whatever it looks like
    } else if (strcmp(arg, "--help") == 0) {
      print_and_exit(usage_text);
    } else if (strcmp(arg, "--version") == 0) {
      print_and_exit("jdecls " JDECLS_VERSION "\n");
    }
  }
}

namespace {

// A file list named on the command line: names end with separator.
struct list_option {
  const char* path;
  char separator;
};

struct run_options {
  const char* output_path;  // the operand of the last -o, or none
  const char* jobs;         // the operand of the last -j or --jobs, or none
  const char* source;       // the operand of the last --source, or none
  const char* format;       // the operand of the last --format, or none
  list_option* lists;       // in command-line order
  int list_count;
  bool recursive;           // -r: a directory stands for its .java files
  report_settings report;   // the report's flags; its format from `format`
};

// An option with an operand: "-o FILE", and for the long ones also
// "--name=FILE".  Returns the operand, consuming it from argv, or none when
// arg is not this option or the operand is missing (then, as for a final
// -o, the argument is unrecognized).
const char* operand_of(const char* option, int argc, char** argv, int* i) {
  const char* arg = argv[*i];
  size_t length = strlen(option);
  if (strncmp(arg, option, length) != 0) return nullptr;
  if (arg[length] == '=' && option[1] == '-') return arg + length + 1;
  if (arg[length] != '\0' || *i + 1 >= argc) return nullptr;
  argv[*i] = nullptr;
  return argv[++*i];  // whatever it looks like
}

// Takes the options out of argv, leaving null entries in their place; after
// "--" every argument is left as a file.
run_options scan_options(int argc, char** argv) {
  run_options options = {nullptr, nullptr, nullptr, nullptr,
                         static_cast<list_option*>(alloc_checked(
                             sizeof(list_option) * static_cast<size_t>(argc))),
                         0, false, {}};
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') continue;  // a source file, the empty name included
    if (strcmp(arg, "--") == 0) {
      argv[i] = nullptr;
      break;
    }
    const char* operand;
    if ((operand = operand_of("-o", argc, argv, &i)) != nullptr) {
      options.output_path = operand;
    } else if ((operand = operand_of("-j", argc, argv, &i)) != nullptr ||
               (operand = operand_of("--jobs", argc, argv, &i)) != nullptr) {
      options.jobs = operand;
    } else if ((operand = operand_of("--files-from", argc, argv, &i)) !=
               nullptr) {
      options.lists[options.list_count++] = {operand, '\n'};
    } else if ((operand = operand_of("--files0-from", argc, argv, &i)) !=
               nullptr) {
      options.lists[options.list_count++] = {operand, '\0'};
    } else if ((operand = operand_of("--source", argc, argv, &i)) !=
               nullptr) {
      options.source = operand;
    } else if ((operand = operand_of("--format", argc, argv, &i)) != nullptr) {
      options.format = operand;
    } else if (strcmp(arg, "--print-main") == 0) {
      options.report.print_main = true;
    } else if (strcmp(arg, "--list-filename") == 0) {
      options.report.list_filename = true;
    } else if (strcmp(arg, "--list-class") == 0) {
      options.report.list_class = true;
    } else if (strcmp(arg, "--list-class-files") == 0) {
      options.report.list_class_files = true;
    } else if (strcmp(arg, "--warn-stops") == 0) {
      options.report.warn_stops = true;
    } else if (strcmp(arg, "-r") == 0 || strcmp(arg, "--recursive") == 0) {
      options.recursive = true;
    } else {
      report_warning("Unrecognized argument `%s'", arg);
    }
    argv[i] = nullptr;
  }
  return options;
}

// The number of worker threads: a positive integer, or none for one per
// CPU the process may run on.  Past a thousand, more threads only cost.
int jobs_wanted(const char* text) {
  constexpr long MOST_JOBS = 1024;
  if (text == nullptr) return available_cpus();
  long jobs = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') jobs = -1;
    if (jobs < 0) break;
    jobs = jobs * 10 + (*c - '0');
    if (jobs > MOST_JOBS) jobs = MOST_JOBS;
  }
  if (jobs <= 0)
    report_fatal("Number of jobs `%s' is not a positive integer", text);
  return static_cast<int>(jobs);
}

// --source: 1.1, the default, or a release from 5 to 25 (5 to 8 also as
// 1.5 to 1.8, as the build files of Java projects write them), each of
// which selects the Java 25 language; true for level 25.
bool level_25_wanted(const char* text) {
  if (text == nullptr || strcmp(text, "1.1") == 0) return false;
  if (text[0] == '1' && text[1] == '.' && text[2] >= '5' && text[2] <= '8' &&
      text[3] == '\0')
    return true;
  long release = 0;
  for (const char* c = text; *c != '\0' && release <= 25; ++c)
    release = *c >= '0' && *c <= '9' ? release * 10 + (*c - '0') : 99;
  if (text[0] == '0' || release < 5 || release > 25)
    report_fatal(
        "Unsupported source version `%s' (give 1.1, or a release from 5 to 25)",
        text);
  return true;
}

// --format: lines, the default, or json.
report_format format_wanted(const char* text) {
  if (text == nullptr || strcmp(text, "lines") == 0) return report_format::lines;
  if (strcmp(text, "json") == 0) return report_format::json;
  report_fatal("Unknown output format `%s' (give lines or json)", text);
}

}  // namespace

int main(int argc, char** argv) {
  use_main_thread_run();
  open_standard_descriptors();
  if (argc > 0 && argv[0] != nullptr) program_name = argv[0];

  answer_help_or_version(argc, argv);
  run_options options = scan_options(argc, argv);
  options.report.format = format_wanted(options.format);
  // A bad --source is an error even on a line that asks for no report:
  // its operand may be an option taken for a version.
  bool level_25 = level_25_wanted(options.source);
  // A JSON record holds both reports, whatever options ask for them.
  if (options.report.format == report_format::lines) {
    const char* modes[3];
    int mode_count = 0;
    if (options.report.print_main) modes[mode_count++] = "--print-main";
    if (options.report.list_class) modes[mode_count++] = "--list-class";
    if (options.report.list_class_files) modes[mode_count++] = "--list-class-files";
    if (mode_count == 0) exit(0);
    if (mode_count > 1)
      report_fatal("Options `%s' and `%s' can't be turned on at the same time",
                   modes[0], modes[1]);
  }
  int jobs = jobs_wanted(options.jobs);
  set_run_settings({level_25 ? &java25_level : &java11_level, options.report});

  output_identity_from_path(options.output_path);
  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) refuse_output_as_input(argv[i]);
  for (int i = 0; i < options.list_count; ++i)
    refuse_list_as_output(options.lists[i].path);
  file_names_from_arguments(argc, argv);
  if (options.recursive) file_names_walk_directories();
  for (int i = 0; i < options.list_count; ++i)
    if (!file_names_add_list(options.lists[i].path, options.lists[i].separator))
      report_fatal("Can't open file list `%s'", options.lists[i].path);
  // A name read from a list or found in a directory later may still turn
  // out to be the -o file: then the file is kept until the run ends
  // (output_open).
  if (!output_open(options.output_path,
                   options.list_count > 0 || options.recursive))
    report_fatal("Can't open output file `%s'", options.output_path);
  output_identity_from_descriptor(output_target);

  run_files(jobs);

  // Closing the output, -o file included, is where a full disk shows up.
  output_finish();
  exit(0);
}
