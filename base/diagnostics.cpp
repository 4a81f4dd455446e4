#include "base/diagnostics.h"
#include "base/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

const char* program_name = "jdecls";

namespace {

// One diagnostic line, formatted whole: text[0 .. size) ends with its
// newline, and the message starts at text + prefix.
struct diagnostic_line {
  char* text;
  size_t size;
  size_t prefix;
};

// Formats the line into small, or into a heap block when it is longer.
// text is none when even that block is refused: the message may be
// "virtual memory exhausted".  Without a kind the line has no frame: the
// format makes all of it.
int format_prefix(char* text, size_t size, const char* kind) {
  if (kind == nullptr) return size > 0 ? (text[0] = '\0', 0) : 0;
  return snprintf(text, size, "%s: %s: ", program_name, kind);
}

diagnostic_line format_line(char* small, size_t small_size, const char* kind,
                            const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  int prefix = format_prefix(small, small_size, kind);
  size_t used = prefix < 0 ? small_size : static_cast<size_t>(prefix);
  int message = vsnprintf(small + (used < small_size ? used : small_size),
                          used < small_size ? small_size - used : 0, format,
                          args);
  diagnostic_line line = {nullptr, 0, used};
  if (prefix >= 0 && message >= 0) {
    line.size = used + static_cast<size_t>(message) + 1;
    line.text = line.size <= small_size
                    ? small
                    : static_cast<char*>(malloc(line.size));
    if (line.text != nullptr && line.text != small) {
      format_prefix(line.text, line.size, kind);
      vsnprintf(line.text + used, line.size - used, format, again);
    }
  }
  va_end(again);
  return line;
}

// Ends the line with its newline and writes it, or hands it to handler.
void write_line(const diagnostic_line& line, const char* small,
                void (*handler)(const char*, size_t)) {
  if (line.text == nullptr) return;
  line.text[line.size - 1] = '\n';
  if (handler != nullptr)
    handler(line.text, line.size);
  else
    write_diagnostic_lines(line.text, line.size);
  if (line.text != small) free(line.text);
}

}  // namespace

void (*before_diagnostic)();

// One write, so that lines of runs sharing standard error never mix.
void write_diagnostic_lines(const char* lines, size_t size) {
  if (before_diagnostic != nullptr) before_diagnostic();
  while (write(2, lines, size) < 0 && errno == EINTR) {
  }
}

void report_fatal(const char* format, ...) {
  char small[1024];
  va_list args;
  va_start(args, format);
  diagnostic_line line = format_line(small, sizeof small, "error", format, args);
  va_end(args);
  if (run->diagnostics.fatal_message_handler != nullptr && line.text != nullptr)
    run->diagnostics.fatal_message_handler(line.text + line.prefix);
  write_line(line, small, nullptr);
  // exit() writes out the report, so report lines of earlier files survive.
  exit(1);
}

// The line is the whole format; the only format is ours.
static void report_unframed_warning(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
static void report_unframed_warning(const char* format, ...) {
  char small[1024];
  va_list args;
  va_start(args, format);
  diagnostic_line line = format_line(small, sizeof small, nullptr, format, args);
  va_end(args);
  write_line(line, small, run->diagnostics.warning_line_handler);
}

void report_place_warning(const char* path, size_t line, long column,
                          const char* message) {
  report_unframed_warning("%s:%zu:%ld: warning: %s", path, line, column,
                          message);
}

void report_file_warning(const char* path, const char* message) {
  report_unframed_warning("%s: warning: %s", path, message);
}

void report_warning(const char* format, ...) {
  char small[1024];
  va_list args;
  va_start(args, format);
  diagnostic_line line =
      format_line(small, sizeof small, "warning", format, args);
  va_end(args);
  write_line(line, small, run->diagnostics.warning_line_handler);
}
