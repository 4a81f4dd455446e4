#include "driver/run_file.h"

#include "base/diagnostics.h"
#include "base/input.h"
#include "base/memory.h"
#include "base/settings.h"
#include "lexer/scanner.h"
#include "report/report.h"

int parse_file() { return option_level_25 ? parse_source25() : parse_source(); }

void begin_file_runs() {
  scratch_pool_init();
  java_new_scan_context();
}

bool open_source_file(const char* path) {
  input_path = path;
  return input_open(path) != 0;
}

void report_file_not_found(const char* path) {
  report_fatal("File not found `%s'", path);
}

int run_file(const char* path, file_scan scan) {
  if (!open_source_file(path)) report_file_not_found(path);
  return run_open_file(scan);
}

// --warn-stops: one warning for a file whose parse ended before the file
// did, placed at the token where it stopped (line from 1, column from 1 as
// compilers count it: a tab moves to the next multiple of 8, plus one).  It
// stops at a syntax error the parser cannot recover from, at a character
// that can start no token (which the scanner returns as the end
// of input, so that the parse may even be accepted), or at the parser's
// stack limit.  Errors the parser recovered from are not reported.
static void warn_if_stopped(int parse_result) {
  java_token_place place = parse_stop_place();
  if (parse_result == 0 && place.at_end) return;
  report_place_warning(
      input_path, place.line, place.column + 1,
      parse_result == 2
          ? "parse stopped at the parser's stack limit; later declarations "
            "are not listed"
          : "parse stopped at a syntax error; later declarations are not "
            "listed");
}

int run_open_file(file_scan scan) {
  report_file_begin(input_path);
  java_start_file();
  int status = scan();  // parse_source: 0 accepted, 1 abandoned, 2 stack limit
  if (option_warn_stops) warn_if_stopped(status);
  report_file_end();
  input_close();
  release_file_memory();
  return status;
}
