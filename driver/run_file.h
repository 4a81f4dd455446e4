// What running one source file means.  The tool's run loop, the fuzz
// target, the benchmark and jdecls-tokens all go through these steps, so
// that they test and measure the tool's own sequence.
//
// Like main.cpp this is the top floor: it calls into the scanner and the
// parser, and nothing below includes it.
#ifndef JDECLS_DRIVER_RUN_FILE_H
#define JDECLS_DRIVER_RUN_FILE_H

#include "engine/level.h"
#include "report/report.h"

// The step that reads the open file from the scan context: parse_file for
// the tool (the parser of the run's level), the token dump for jdecls-tokens.  Its result is passed on.
using file_scan = int (*)();

// The run's level and what it asks of the report (with --warn-stops): set
// once by the entry routine, before any file, and handed to each file's
// parse and report.
struct run_settings {
  const language_level* level;
  report_settings report;
};
void set_run_settings(const run_settings& settings);

// Once on each thread, before its first file: the scratch pool, then the
// scan context that all its files share.
void begin_file_runs();

// The parse of the run's level.
int parse_file();

// Reads the file into input_stream, then runs
// it as run_open_file does.  A file that cannot be opened or read ends the
// run (input_report_failure: "File not found `PATH'" when there is none).
int run_file(const char* path, file_scan scan = parse_file);

// The first half of run_file, for a worker that must not end the run
// itself: reads the file; false when it cannot be opened or read
// (input_last_failure tells why).
bool open_source_file(const char* path);

// The steps of the file now in input_stream: begin its report, start the
// scan context, scan, end its report (report_file_end: the newline rule),
// close the input, then give back what the file's parse made
// (release_file_memory).  Returns what scan returned.
int run_open_file(file_scan scan = parse_file);

#endif
