#include "base/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/diagnostics.h"
#include "base/memory.h"
#include "base/platform.h"

constinit thread_local input_file input_stream;
constinit thread_local input_hook input_before_special_file;
constinit thread_local input_seam_hook input_seam_read_part;
static thread_local size_t bytes_read;

// Files read in part keep their descriptors open: so many at most at once
// in the process, so that a run of many threads does not use up the
// descriptors it may open (the files past it are read whole).
static constexpr int PARTIAL_FILES = 64;
static std::atomic<int> partial_files;

void input_report_unreadable(const char* path) {
  report_fatal("File not found `%s'", path);
}

// The thread's own buffer, which ordinary files fit; a larger file's buffer
// is a shared block, given back when the file is closed.
static thread_local unsigned char* own_bytes;
static constexpr size_t OWN_CAPACITY = SHARED_BLOCK_MIN;

static void release_buffer() {
  if (input_stream.bytes != nullptr && input_stream.bytes != own_bytes)
    give_shared_block(input_stream.bytes, input_stream.capacity);
  input_stream.bytes = own_bytes;
  input_stream.capacity = own_bytes != nullptr ? OWN_CAPACITY : 0;
}

// Grows the buffer so that at least `needed` bytes fit, keeping the first
// `kept` bytes it holds; it at least doubles, so that a file of no known
// size is read in linear time.
void input_reserve(size_t needed, size_t kept) {
  input_file& in = input_stream;
  if (needed <= in.capacity) return;
  unsigned char* bytes;
  size_t capacity;
  if (needed <= OWN_CAPACITY) {  // the first file of the thread
    own_bytes = static_cast<unsigned char*>(alloc_checked(OWN_CAPACITY));
    bytes = own_bytes;
    capacity = OWN_CAPACITY;
  } else {
    if (needed < 2 * in.capacity) needed = 2 * in.capacity;
    bytes = static_cast<unsigned char*>(take_shared_block(needed, &capacity));
  }
  if (kept != 0) memcpy(bytes, in.bytes, kept);
  release_buffer();
  in.bytes = bytes;
  in.capacity = capacity;
}

// Reads until end of file.  `expected` is the size of a regular file when
// it was looked at: the buffer is made room for it at once, and a read that
// returns exactly that much, short of what was asked, is its end, so that
// an ordinary file takes one read.  A file that changed, or reports no
// size, is read on until a read returns nothing.
static int input_read_all(int fd, size_t expected, bool regular) {
  input_reserve(expected + INPUT_TAIL + 1, 0);
  size_t size = 0;
  for (;;) {
    if (size == input_stream.capacity) input_reserve(size + 1, size);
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
  input_stream.whole_size = size;
  input_reserve(size + INPUT_TAIL, size);
  memset(input_stream.bytes + size, 0, INPUT_TAIL);
  return 1;
}

// Reads from the open file (or the test seam) into bytes[size .. target);
// stops early at its end, which then is the file's end.  False when a read
// fails.
static bool read_part(size_t target) {
  input_file& in = input_stream;
  if (input_seam_read_part != nullptr) return input_seam_read_part(target);
  while (in.size < target) {
    ssize_t got = read(in.fd, in.bytes + in.size, target - in.size);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) {
      in.whole_size = in.size;
      break;
    }
    in.size += static_cast<size_t>(got);
  }
  memset(in.bytes + in.size, 0, INPUT_TAIL);
  return true;
}

// The file read in part is whole: its descriptor goes.
void input_end_partial() {
  if (input_seam_read_part == nullptr) {
    close(input_stream.fd);
    partial_files.fetch_sub(1, std::memory_order_relaxed);
  }
  input_seam_read_part = nullptr;
  input_stream.partial = false;
}

bool input_read_more(size_t wanted) {
  input_file& in = input_stream;
  if (!in.partial) return false;
  size_t before = in.size;
  size_t target = wanted > 2 * before ? wanted : 2 * before;
  if (target > in.whole_size) target = in.whole_size;
  if (!read_part(target)) input_report_unreadable(in.path);
  bytes_read += in.size - before;
  if (in.size == in.whole_size) input_end_partial();
  return in.size > before;
}

// Whether one more file may be read in part: the process holds few such
// files open.  When true, input_end_partial gives the place back.
static bool take_partial_place() {
  if (partial_files.fetch_add(1, std::memory_order_relaxed) < PARTIAL_FILES)
    return true;
  partial_files.fetch_sub(1, std::memory_order_relaxed);
  return false;
}

// Reads the first part of the regular file of `expected` bytes open as fd,
// which then belongs to the input.  0 when the read fails.
static int open_partial(int fd, size_t expected) {
  input_reserve(expected + INPUT_TAIL, 0);
  input_file& in = input_stream;
  in.fd = fd;
  in.whole_size = expected;
  in.partial = true;
  bool ok = read_part(INPUT_FIRST_READ);
  if (!ok || in.size == in.whole_size) input_end_partial();
  return ok;
}

int input_open(const char* path) {
  if (input_stream.partial) input_end_partial();
  input_stream.path = path;
  input_stream.size = 0;
  input_stream.pos = 0;
  input_stream.whole_size = 0;
  // The kind and size of the file come from the name, before it is opened:
  // a file that is not regular is opened only in its turn.
  struct stat info;
  if (stat(path, &info) != 0 || S_ISDIR(info.st_mode)) return 0;
  bool regular = S_ISREG(info.st_mode);
  if (!regular && input_before_special_file != nullptr)
    input_before_special_file();
  int fd = open(path, O_RDONLY);
  if (fd < 0) return 0;
  size_t expected = regular ? static_cast<size_t>(info.st_size) : 0;
  int ok;
  if (regular && expected > INPUT_FIRST_READ && take_partial_place()) {
    ok = open_partial(fd, expected);
  } else {
    ok = input_read_all(fd, expected, regular);
    close(fd);
  }
  if (!ok) input_stream.size = input_stream.whole_size = 0;
  bytes_read += input_stream.size;
  return ok;
}

size_t input_bytes_read() { return bytes_read; }

void input_close() {
  if (input_stream.partial) input_end_partial();
  size_t used = input_stream.size + INPUT_TAIL;
  input_stream.size = input_stream.whole_size = 0;
  input_stream.pos = 0;
  if (input_stream.bytes == own_bytes) return;
  if (used > INPUT_RESIDENT_LIMIT && input_stream.capacity <= SHARED_BLOCK_MAX)
    give_back_pages(input_stream.bytes + INPUT_RESIDENT_LIMIT,
                    used - INPUT_RESIDENT_LIMIT);
  release_buffer();
}
