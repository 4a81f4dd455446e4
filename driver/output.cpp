#include "driver/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/memory.h"

int output_stream = 1;

// The report buffer.  Runs often share one pipe (xargs -P), where a write of
// at most PIPE_BUF bytes is never split or mixed with another writer's.  So
// the buffer holds complete lines and at most one partial line, and is
// written out up to its last line end, in one write, before it would grow
// past PIPE_BUF: every line shorter than that reaches the pipe whole.  On a
// terminal each line is written when it ends.
//
//   buffer[0 .. line_end)       complete lines, not yet written
//   buffer[line_end .. length)  the line being built
namespace {
constexpr size_t OUTPUT_ATOMIC = 4096;  // PIPE_BUF on Linux
char* output_buffer;
size_t output_length, output_line_end, output_capacity;
long output_count;
const char* output_name;  // the -o file; none for standard output
bool output_is_terminal;
bool output_broken;  // a write failed: the exit path must not retry
}  // namespace

[[noreturn]] static void output_failed() {
  output_broken = true;
  if (output_name != nullptr)
    report_fatal("Can't write output file `%s'", output_name);
  report_fatal("Can't write standard output");
}

// Writes all of bytes[0 .. size) to the output; false when a write fails
// (the rest is then not written).
static bool write_fully(const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t done = write(output_stream, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

// Writes the complete lines and keeps the partial one.
static void output_flush_lines() {
  if (output_line_end == 0) return;
  if (!write_fully(output_buffer, output_line_end)) output_failed();
  output_length -= output_line_end;
  memmove(output_buffer, output_buffer + output_line_end, output_length);
  output_line_end = 0;
}

// The end of the process writes whatever is left, a partial line included,
// so that a fatal error keeps the report printed before it.  Only a fatal
// error leaves anything here (a normal end has written it all), and the run
// already ends with status 1, so a failing write is not reported again:
// reporting would mean leaving the process from inside its exit.
static void output_flush_at_exit() {
  if (output_broken) return;
  size_t length = output_length;
  output_length = output_line_end = 0;
  write_fully(output_buffer, length);
}

static void output_append(const char* text, size_t size) {
  if (output_length + size > OUTPUT_ATOMIC) output_flush_lines();
  if (output_length + size > output_capacity) {
    size_t capacity = output_capacity ? output_capacity : 2 * OUTPUT_ATOMIC;
    while (capacity < output_length + size) capacity *= 2;
    output_buffer =
        static_cast<char*>(realloc_checked(output_buffer, capacity));
    output_capacity = capacity;
  }
  if (output_capacity == 0) return;  // nothing to append, nothing allocated
  memcpy(output_buffer + output_length, text, size);
  output_length += size;
  output_count += static_cast<long>(size);
}

int output_open(const char* path) {
  if (path != nullptr) {
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return 0;
    output_stream = fd;
    output_name = path;
  }
  output_is_terminal = isatty(output_stream) != 0;
  atexit(output_flush_at_exit);
  return 1;
}

void output_printf(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  int size = vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (size < 0) output_failed();
  if (static_cast<size_t>(size) < sizeof small) {
    output_append(small, static_cast<size_t>(size));
    return;
  }
  char* large = static_cast<char*>(alloc_checked(static_cast<size_t>(size) + 1));
  va_start(args, format);
  vsnprintf(large, static_cast<size_t>(size) + 1, format, args);
  va_end(args);
  output_append(large, static_cast<size_t>(size));
  free(large);
}

void output_put_char(int c) {
  char byte = static_cast<char>(c);
  output_append(&byte, 1);
  if (c != '\n') return;
  output_line_end = output_length;
  if (output_is_terminal) output_flush_lines();
}

long output_position() { return output_count; }

void output_finish() {
  size_t length = output_length;
  output_length = output_line_end = 0;
  if (!write_fully(output_buffer, length)) output_failed();
  if (close(output_stream) != 0 && errno != EINTR) output_failed();
}
