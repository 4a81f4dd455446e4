#include "base/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/memory.h"
#include "base/platform.h"

thread_local input_file input_stream;
thread_local void (*input_before_special_file)();
static thread_local size_t bytes_read;

// Grows the buffer so that at least `needed` bytes fit.  With `keep` false
// the bytes it holds are dead and are not copied.
static void input_reserve(size_t needed, bool keep) {
  if (needed <= input_stream.capacity) return;
  size_t capacity = input_stream.capacity ? input_stream.capacity : 1 << 16;
  while (capacity < needed) capacity *= 2;
  if (keep) {
    input_stream.bytes = static_cast<unsigned char*>(
        realloc_checked(input_stream.bytes, capacity));
  } else {
    free(input_stream.bytes);
    input_stream.bytes = nullptr;
    input_stream.capacity = 0;
    input_stream.bytes = static_cast<unsigned char*>(alloc_checked(capacity));
  }
  input_stream.capacity = capacity;
}

// Reads until end of file.  `expected` is the size of a regular file when
// it was looked at: the buffer is made room for it at once, and a read that
// returns exactly that much, short of what was asked, is its end, so that
// an ordinary file takes one read.  A file that changed, or reports no
// size, is read on until a read returns nothing.
static int input_read_all(int fd, size_t expected, bool regular) {
  input_reserve(expected + INPUT_TAIL + 1, false);
  size_t size = 0;
  for (;;) {
    if (size == input_stream.capacity) input_reserve(size + 1, true);
    size_t asked = input_stream.capacity - size;
    ssize_t got = read(fd, input_stream.bytes + size, asked);
    if (got < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
    if (regular && size == expected && static_cast<size_t>(got) < asked) break;
  }
  input_stream.size = size;
  input_reserve(size + INPUT_TAIL, true);
  memset(input_stream.bytes + size, 0, INPUT_TAIL);
  return 1;
}

int input_open(const char* path) {
  input_stream.size = 0;
  input_stream.pos = 0;
  // The kind and size of the file come from the name, before it is opened:
  // a file that is not regular is opened only in its turn.
  struct stat info;
  if (stat(path, &info) != 0 || S_ISDIR(info.st_mode)) return 0;
  bool regular = S_ISREG(info.st_mode);
  if (!regular && input_before_special_file != nullptr)
    input_before_special_file();
  int fd = open(path, O_RDONLY);
  if (fd < 0) return 0;
  int ok = input_read_all(
      fd, regular ? static_cast<size_t>(info.st_size) : 0, regular);
  close(fd);
  if (!ok) input_stream.size = 0;
  bytes_read += input_stream.size;
  return ok;
}

size_t input_bytes_read() { return bytes_read; }

void input_load(const unsigned char* data, size_t size) {
  input_reserve(size + INPUT_TAIL, false);
  if (size != 0) memcpy(input_stream.bytes, data, size);
  memset(input_stream.bytes + size, 0, INPUT_TAIL);
  input_stream.size = size;
  input_stream.pos = 0;
}

void input_close() {
  size_t used = input_stream.size + INPUT_TAIL;
  input_stream.size = 0;
  input_stream.pos = 0;
  if (used > INPUT_RESIDENT_LIMIT && input_stream.capacity <= INPUT_KEEP_LIMIT)
    give_back_pages(input_stream.bytes + INPUT_RESIDENT_LIMIT,
                    used - INPUT_RESIDENT_LIMIT);
  if (input_stream.capacity > INPUT_KEEP_LIMIT) {
    free(input_stream.bytes);
    input_stream.bytes = nullptr;
    input_stream.capacity = 0;
  }
}
