// The report layer: the --list-class and --print-main output of each file,
// made from the report events (report/events.h) that the grammar actions
// emit while it is parsed.  It keeps the per-file
// report state (report/report_run.h) and the newline that ends a file's report; the run calls
// report_file_begin and report_file_end around each file's parse.
//
// The reports, as the model of the file's declarations (report/decls.h)
// makes them:
// - --list-class: "NAME " for every type the model lists, NAME its simple
//   name after the file's package and a dot, if it has a package (not for
//   the implicit class of a compact source file), as it is listed.
//   --list-filename puts "PATH: " before the file's first name.
// - --print-main: the main answer the level's rule chooses, as
//   "PACKAGE.NAME " with a package (not for the implicit class), "NAME"
//   without.
// - --list-class-files: "FILE " for every class file the file compiles to
//   (report/class_files.h), FILE its path relative to the output directory
//   ("p/A$1.class", "module-info.class"), in the order the model holds the
//   types, once the file is read; "PATH: " first with --list-filename.
// - A file whose report printed anything ends it with one newline.
// - --format=json writes neither report as a line but one JSON record per
//   file read, with the types the class list names and the main answer
//   (report/json_report.h), whatever --list-class and --print-main say.
#ifndef JDECLS_REPORT_REPORT_H
#define JDECLS_REPORT_REPORT_H

#include <cstddef>
#include <cstdint>

#include "report/decls.h"

// The --format of the report: the line of --list-class or --print-main,
// or a JSON record.
enum class report_format : uint8_t { lines, json };

// What the run asks of the report, from the command line: handed to each
// file's report_file_begin.  warn_stops: the report warns of what it cannot
// list (--warn-stops).
struct report_settings {
  report_format format;
  bool print_main;
  bool list_class;
  bool list_class_files;
  bool list_filename;
  bool warn_stops;
};

// Why a parse ended before its file did, and where: the token it stopped
// at, its line from 1 and its column from 1 (a tab moving to the next
// multiple of 8, plus one).
enum class stop_reason : uint8_t {
  syntax_error,       // one the parser could not recover from
  stack_limit,        // the parser's stacks are full
  invalid_character,  // a character that can start no token
};
struct parse_stop {
  size_t line;
  long column;
  stop_reason reason;
};

// A syntax error the parse recovered from: where the token it was found at
// begins and where the token begins at which the parse went on, lines and
// columns counted as for parse_stop.
struct parse_recovery {
  size_t line;
  long column;
  size_t resumed_line;
  long resumed_column;
};

// The level the run reads, as the report sees it: its name in the JSON
// record and its main rule.
struct report_level {
  const char* name;
  const main_rule* main;
};

// Starts the report of the file named `path` (kept until report_file_end),
// with an empty model, as `settings` ask.
void report_file_begin(const char* path, const report_level& level,
                       const report_settings& settings);

// Ends the file's report: the newline if it printed anything, and the
// per-file state emptied, so that each file's report depends on that file
// alone.
void report_file_end();

// Between report_file_begin and report_file_end, once the parse is done:
// it stopped before the end of the file.
void report_parse_stop(const parse_stop& stop);
// The same, once the parse is done, for each recovery in the order of
// their errors, before its stop.
void report_parse_recovery(const parse_recovery& recovery);

#endif
