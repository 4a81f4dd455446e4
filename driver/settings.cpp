#include "driver/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

#include "driver/diagnostics.h"
#include "driver/memory.h"

const char* program_name = "jdecls";
int option_print_main;
int option_list_class;
int option_list_filename;
const char* input_path;
FILE* output_stream;
input_file input_stream;

static long output_count;
static const char* output_name;

[[noreturn]] static void output_failed() {
  if (output_name != nullptr)
    report_fatal("Can't write output file `%s'", output_name);
  report_fatal("Can't write standard output");
}

void output_set_name(const char* path) { output_name = path; }

void output_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = vfprintf(output_stream, format, args);
  va_end(args);
  if (written < 0) output_failed();
  output_count += written;
}

void output_put_char(int c) {
  if (putc(c, output_stream) == EOF) output_failed();
  ++output_count;
}

long output_position() { return output_count; }

void output_finish() {
  bool failed = ferror(output_stream) != 0;
  if (fclose(output_stream) != 0) failed = true;
  if (failed) output_failed();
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
