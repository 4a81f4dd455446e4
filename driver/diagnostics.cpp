#include "driver/diagnostics.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

const char* program_name = "jdecls";

// Formats the whole line first.  A line too long for the stack buffer takes
// a heap block of its own; when even that is refused (the message may be
// "virtual memory exhausted"), the same bytes go out through vdprintf,
// which may take more than one write.
static void report_line(const char* kind, const char* format, va_list args) {
  char small[1024];
  int prefix = snprintf(small, sizeof small, "%s: %s: ", program_name, kind);
  if (prefix < 0) return;
  va_list again;
  va_copy(again, args);
  size_t room = prefix < static_cast<int>(sizeof small)
                    ? sizeof small - static_cast<size_t>(prefix)
                    : 0;
  int message = vsnprintf(small + (sizeof small - room), room, format, args);
  if (message < 0) {
    va_end(again);
    return;
  }
  size_t size = static_cast<size_t>(prefix) + static_cast<size_t>(message) + 1;
  char* line = size <= sizeof small ? small : static_cast<char*>(malloc(size));
  if (line == nullptr) {
    dprintf(2, "%s: %s: ", program_name, kind);
    vdprintf(2, format, again);
    dprintf(2, "\n");
  } else {
    if (line != small) {
      snprintf(line, size, "%s: %s: ", program_name, kind);
      vsnprintf(line + prefix, size - static_cast<size_t>(prefix), format,
                again);
    }
    line[size - 1] = '\n';
    while (write(2, line, size) < 0 && errno == EINTR) {
    }
    if (line != small) free(line);
  }
  va_end(again);
}

void report_fatal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report_line("error", format, args);
  va_end(args);
  // exit() writes out the report, so report lines of earlier files survive.
  exit(1);
}

void report_warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report_line("warning", format, args);
  va_end(args);
}
