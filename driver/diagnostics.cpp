#include "driver/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "driver/settings.h"

static void report_line(const char* kind, const char* format, va_list args) {
  fprintf(stderr, "%s: %s: ", program_name, kind);
  vfprintf(stderr, format, args);
  fputc('\n', stderr);
}

void report_fatal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report_line("error", format, args);
  va_end(args);
  // exit() flushes output_stream, so report lines of earlier files survive.
  exit(1);
}

void report_warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report_line("warning", format, args);
  va_end(args);
}
