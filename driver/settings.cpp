#include "driver/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/memory.h"

const char* program_name = "jdecls";
int option_print_main;
int option_list_class;
int option_list_filename;
int option_warn_stops;
const char* input_path;
input_file input_stream;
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

static void write_all(const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t done = write(output_stream, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) output_failed();
    bytes += done;
    size -= static_cast<size_t>(done);
  }
}

// Writes the complete lines and keeps the partial one.
static void output_flush_lines() {
  if (output_line_end == 0) return;
  write_all(output_buffer, output_line_end);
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
  const char* bytes = output_buffer;
  size_t size = output_length;
  output_length = output_line_end = 0;
  while (size > 0) {
    ssize_t done = write(output_stream, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytes += done;
    size -= static_cast<size_t>(done);
  }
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
  write_all(output_buffer, length);
  if (close(output_stream) != 0 && errno != EINTR) output_failed();
}

// Grows the buffer so that at least `needed` bytes fit.
static void input_reserve(size_t needed) {
  if (needed <= input_stream.capacity) return;
  size_t capacity = input_stream.capacity ? input_stream.capacity : 1 << 16;
  while (capacity < needed) capacity *= 2;
  input_stream.bytes =
      static_cast<unsigned char*>(realloc_checked(input_stream.bytes, capacity));
  input_stream.capacity = capacity;
}

// Reads until end of file; the size from fstat is only a first guess, so
// files that change or report no size are still read whole.
static int input_read_all(int fd, size_t expected) {
  input_reserve(expected + 1);
  size_t size = 0;
  for (;;) {
    if (size == input_stream.capacity) input_reserve(size + 1);
    ssize_t got = read(fd, input_stream.bytes + size,
                       input_stream.capacity - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  input_stream.size = size;
  return 1;
}

int input_open(const char* path) {
  input_stream.size = 0;
  input_stream.pos = 0;
  int fd = open(path, O_RDONLY);
  if (fd < 0) return 0;
  struct stat info;
  int ok = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode) &&
           input_read_all(fd, S_ISREG(info.st_mode)
                                  ? static_cast<size_t>(info.st_size)
                                  : 0);
  close(fd);
  if (!ok) input_stream.size = 0;
  return ok;
}

void input_close() {
  input_stream.size = 0;
  input_stream.pos = 0;
}
