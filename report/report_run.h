// The report's part of the run: what the report keeps of the file it
// reports, and from file to file, in one object per worker.  The report
// shares its floor with the lexer and sees neither the lexer's run nor the
// driver's, so `reporting` points to it on its own: the driver places the
// part in each worker's run and points `reporting` at it before the
// worker's first file.  A thread that points it nowhere else reports into
// the main thread's part, in which events before the first file go to a
// model with no rule and no printer.
#ifndef JDECLS_REPORT_REPORT_RUN_H
#define JDECLS_REPORT_REPORT_RUN_H

#include "base/memory.h"
#include "report/class_files.h"
#include "report/decls.h"
#include "report/json_text.h"
#include "report/report.h"

// The report of the file being parsed: its model, and the line printer's
// state, reset by report_file_begin and report_file_end.
struct file_report {
  file_decls decls;
  const char* level;
  bool line_begun;  // the line printer printed anything for this file
  bool stopped;
  parse_stop stop;
  record_array<parse_recovery> recovered;
};

// For each entry of the model: its index in the JSON record's types (-1:
// not there), its nearest enclosing entry that is there, and whether an
// anonymous class stands between (up is -1 for none).
struct json_nesting {
  int index;
  int up;
  bool in_anonymous;
};

// A text in json_part::names: its first byte and length (none: SIZE_MAX).
struct json_name {
  size_t at;
  size_t length;
};

// The JSON printer's storage: the record's line, a name being joined, and
// the class files of the file; kept from file to file.
struct json_part {
  json_buffer line;
  json_buffer joined;
  // The record's package, escaped once: with its dots, and with "/" for
  // them (a class file's path), each followed by its separator.
  json_buffer package_dots;
  json_buffer package_slashes;
  record_array<int> chain;
  record_array<class_file_entry> class_entries;
  class_file_names class_names;
  record_array<json_nesting> nestings;
  // Per entry of the model, its canonical and binary names as the record
  // writes them (escaped, without the package), once written.
  json_buffer names;
  record_array<json_name> dotted;
  record_array<json_name> dollared;
};

struct report_part {
  report_settings settings;  // the run's, as report_file_begin was told
  file_report file;
  // The line printer's class files, once the whole file is read.
  record_array<class_file_entry> class_entries;
  class_file_names class_names;
  // The package's directory ("p/q/"), made once for the file's class files
  // and written whole: a byte at a time it took 2 % of the instructions of
  // --list-class-files.
  record_array<char> package_path;
  json_part json;
};

extern constinit thread_local report_part* reporting;

#endif
