#include "driver/run_file.h"

#include "driver/diagnostics.h"
#include "driver/input.h"
#include "driver/memory.h"
#include "driver/output.h"
#include "driver/settings.h"
#include "lexer/scanner.h"
#include "parser/actions.h"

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

int run_open_file(file_scan scan) {
  // Only the files' own lines move the position, so the mark of the newline
  // rule is where this file's report begins.
  long mark = output_position();
  java_start_file();
  int status = scan();
  if (output_position() != mark) output_put_char('\n');
  input_close();
  clear_file_report();
  return status;
}
