#include "driver/run_file.h"

#include <cstdio>

#include "base/diagnostics.h"
#include "base/input.h"
#include "base/memory.h"
#include "engine/recoveries.h"
#include "java11/java11_parse.h"
#include "lexer/scanner.h"
#include "report/report.h"

namespace {
run_settings settings = {&java11_level, {}};
}  // namespace

void set_run_settings(const run_settings& chosen) {
  settings = chosen;
  java_set_level(chosen.level->scan_level);
}

int parse_file() {
  return settings.level->parse(settings.report.warn_stops || report_wants_places());
}

void begin_file_runs() {
  scratch_pool_init();
  java_new_scan_context();
}

bool open_source_file(const char* path) {
  return input_open(path) != 0;
}

int run_file(const char* path, file_scan scan) {
  if (!open_source_file(path)) input_report_failure(path, input_last_failure());
  return run_open_file(scan);
}

// Where and why the parse stopped before the end of the file, if it did:
// at a syntax error the parser cannot recover from, at a character that
// can start no token (which the scanner returns as the end of input, so
// that the parse may even be accepted), or at the parser's stack limit,
// at the token where it stopped (line from 1, column from 1 as compilers
// count it: a tab moves to the next multiple of 8, plus one).  Errors the
// parser recovered from are not stops.
static bool parse_stopped(int parse_result, parse_stop* stop) {
  java_token_place place = settings.level->stop_place();
  if (parse_result == 0 && place.at_end) return false;
  stop->line = place.line;
  stop->column = place.column + 1;
  stop->reason = stop_reason::syntax_error;
  if (parse_result == 2) {
    stop->reason = stop_reason::stack_limit;
  } else if (java_stopped_at_invalid_character()) {
    // The parser stopped at the scanner's last token, not at one before it
    // that a level-25 look-ahead read past.
    java_token_place last = java_last_token_place();
    if (last.line == place.line && last.column == place.column)
      stop->reason = stop_reason::invalid_character;
  }
  return true;
}

// A stop, told to the report and, under --warn-stops, warned of (a
// character that starts no token as a syntax error).
static void tell_of_stop(int parse_result) {
  parse_stop stop;
  if (!parse_stopped(parse_result, &stop)) return;
  if (settings.report.warn_stops)
    report_place_warning(
        run->input.file.path, stop.line, stop.column,
        stop.reason == stop_reason::stack_limit
            ? "parse stopped at the parser's stack limit; later declarations "
              "are not listed"
            : "parse stopped at a syntax error; later declarations are not "
              "listed");
  report_parse_stop(stop);
}

// Each error the parse recovered from, told to the report and, under
// --warn-stops, warned of at the token where it was found, with the place
// where the parse went on.
static void tell_of_recoveries() {
  for (size_t i = 0; i < recovery_count(); ++i) {
    const syntax_recovery& found = recovery_at(i);
    parse_recovery recovery = {found.error.line, found.error.column + 1,
                               found.resumed.line, found.resumed.column + 1};
    if (settings.report.warn_stops) {
      char message[96];
      snprintf(message, sizeof message,
               "syntax error; the parse went on at %zu:%ld",
               recovery.resumed_line, recovery.resumed_column);
      report_place_warning(run->input.file.path, recovery.line, recovery.column,
                           message);
    }
    report_parse_recovery(recovery);
  }
}

int run_open_file(file_scan scan) {
  report_file_begin(run->input.file.path,
                    {settings.level->name, settings.level->main}, settings.report);
  java_start_file();
  int status = scan();  // parse_source: 0 accepted, 1 abandoned, 2 stack limit
  if (settings.report.warn_stops || report_wants_places()) {
    tell_of_recoveries();
    tell_of_stop(status);
  }
  report_file_end();
  input_close();
  release_file_memory();
  return status;
}
