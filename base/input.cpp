#include "base/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/memory.h"

thread_local input_file input_stream;
static thread_local size_t bytes_read;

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
  input_reserve(size + INPUT_TAIL);
  memset(input_stream.bytes + size, 0, INPUT_TAIL);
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
  bytes_read += input_stream.size;
  return ok;
}

size_t input_bytes_read() { return bytes_read; }

void input_load(const unsigned char* data, size_t size) {
  input_reserve(size + INPUT_TAIL);
  if (size != 0) memcpy(input_stream.bytes, data, size);
  memset(input_stream.bytes + size, 0, INPUT_TAIL);
  input_stream.size = size;
  input_stream.pos = 0;
}

void input_close() {
  input_stream.size = 0;
  input_stream.pos = 0;
  // A buffer grown for a large file goes back (see main's allocator
  // setting), so that what a thread keeps does not depend on the largest
  // file it happened to read.
  if (input_stream.capacity > 1 << 16) {
    free(input_stream.bytes);
    input_stream.bytes = nullptr;
    input_stream.capacity = 0;
  }
}
