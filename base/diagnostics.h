// Fatal and warning reports on standard error.
//
// Every line is framed as "<program_name>: error: <message>\n" or
// "<program_name>: warning: <message>\n" (a warning about a place in a
// source file as "<file>:<line>:<column>: warning: <message>\n", about a
// whole file as "<file>: warning: <message>\n"), and reaches standard
// error in one write, so that the lines of runs sharing it never mix inside
// a line.  The format is always a constant of ours; outside text
// (arguments, file names) travels through "%s".
#ifndef JDECLS_BASE_DIAGNOSTICS_H
#define JDECLS_BASE_DIAGNOSTICS_H

#include <cstddef>

extern const char* program_name;  // argv[0], exactly as received

// When set, on a worker thread, report_fatal gives its message (the text
// inside the frame, zero-terminated) to this handler instead of writing it
// and ending the process, so that the run can end in input order.  The
// handler never returns.
using fatal_handler = void (*)(const char* message);
// Likewise for warnings: when set, report_warning gives its whole line
// (frame and newline included) to this handler, which keeps it for the
// main thread to write in input order with write_diagnostic_lines.
using warning_handler = void (*)(const char* line, size_t size);
// The worker's handlers, in its run (base/run.h).
struct diagnostics_part {
  fatal_handler fatal_message_handler;
  warning_handler warning_line_handler;
};
void write_diagnostic_lines(const char* lines, size_t size);
// When set, called before any diagnostic is written: the report's finished
// lines go out first, so that merged streams read in order.
extern void (*before_diagnostic)();

[[noreturn]] void report_fatal(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
void report_warning(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
// A warning about a place in a source file, in the order of compilers and
// editors' error lists: "PATH:LINE:COLUMN: warning: MESSAGE\n", without the
// program's name (which an editor would take for the file).  It takes the
// same way as report_warning.
void report_place_warning(const char* path, size_t line, long column,
                          const char* message);
// A warning about a source file as a whole: "PATH: warning: MESSAGE\n".
void report_file_warning(const char* path, const char* message);

#endif
