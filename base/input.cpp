#include "base/input.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/diagnostics.h"
#include "base/memory.h"
#include "base/platform.h"
#include "base/run.h"

// Files read in part keep their descriptors open: so many at most at once
// in the process, and no more than a quarter of the descriptors it may
// have, so that a run of many threads does not use up the descriptors it
// may open (the files past it are read whole).
static constexpr int PARTIAL_FILES = 64;
static std::atomic<int> partial_files;

// Found once, by whichever thread first asks (each finds the same).
static std::atomic<int> partial_files_limit{-1};

static int partial_files_allowed() {
  int allowed = partial_files_limit.load(std::memory_order_relaxed);
  if (allowed >= 0) return allowed;
  struct rlimit limit;
  allowed = getrlimit(RLIMIT_NOFILE, &limit) != 0 ||
                    limit.rlim_cur == RLIM_INFINITY ||
                    limit.rlim_cur / 4 >= PARTIAL_FILES
                ? PARTIAL_FILES
                : static_cast<int>(limit.rlim_cur / 4);
  partial_files_limit.store(allowed, std::memory_order_relaxed);
  return allowed;
}

// The descriptors of sources that are open on any thread, counted from
// before each open, and the count of their closes.  An open that finds no
// descriptor free while others are held waits for one of them to close
// (descriptors_closed): every holder is reading a file, and gives its
// descriptor back before it waits for anything (input_read_rest).  It
// fails only when none is held, or none closed since it tried.
static std::atomic<int> descriptors_held;
static std::atomic<unsigned> descriptors_closed;
static std::atomic<int> descriptor_waiters;
static pthread_mutex_t descriptor_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t descriptor_freed = PTHREAD_COND_INITIALIZER;

// Gives back a count of descriptors_held, `closed` when its descriptor was
// closed, and wakes the opens that wait.
static void release_descriptor(bool closed) {
  if (closed) descriptors_closed.fetch_add(1);
  descriptors_held.fetch_sub(1);
  if (descriptor_waiters.load() == 0) return;
  pthread_mutex_lock(&descriptor_lock);
  pthread_cond_broadcast(&descriptor_freed);
  pthread_mutex_unlock(&descriptor_lock);
}

static void close_descriptor(int fd) {
  close(fd);
  run->input.open_fd = -1;
  release_descriptor(true);
}

// open(path, O_RDONLY), waiting for a descriptor while the process has
// none free and other threads hold some.  -1 with errno when it fails.
static int open_descriptor(const char* path) {
  for (;;) {
    unsigned closed_before = descriptors_closed.load();
    descriptors_held.fetch_add(1);
    int fd = open(path, O_RDONLY);
    if (fd >= 0) return run->input.open_fd = fd;
    int error = errno;
    release_descriptor(false);
    if (error == EMFILE || error == ENFILE) {
      pthread_mutex_lock(&descriptor_lock);
      descriptor_waiters.fetch_add(1);
      while (descriptors_closed.load() == closed_before &&
             descriptors_held.load() > 0)
        pthread_cond_wait(&descriptor_freed, &descriptor_lock);
      descriptor_waiters.fetch_sub(1);
      pthread_mutex_unlock(&descriptor_lock);
      if (descriptors_closed.load() != closed_before) continue;
    }
    errno = error;
    return -1;
  }
}

input_failure input_last_failure() { return run->input.last_failure; }

void input_report_failure(const char* path, input_failure failure) {
  if (failure.error == 0)
    report_fatal("File not found `%s'", path);
  if (failure.reading)
    report_fatal("Can't read source file `%s': %s", path,
                 strerror(failure.error));
  report_fatal("Can't open source file `%s': %s", path,
               strerror(failure.error));
}

// The worker's own buffer (run->input.own_bytes) takes ordinary files; a larger
// file's buffer is a shared block, given back when the file is closed.
static constexpr size_t OWN_CAPACITY = SHARED_BLOCK_MIN;

static void release_buffer() {
  if (run->input.file.bytes != nullptr && run->input.file.bytes != run->input.own_bytes)
    give_shared_block(run->input.file.bytes, run->input.file.capacity);
  run->input.file.bytes = run->input.own_bytes;
  run->input.file.capacity = run->input.own_bytes != nullptr ? OWN_CAPACITY : 0;
}

// Grows the buffer so that at least `needed` bytes fit, keeping the first
// `kept` bytes it holds; it at least doubles, so that a file of no known
// size is read in linear time.
void input_reserve(size_t needed, size_t kept) {
  input_file& in = run->input.file;
  if (needed <= in.capacity) return;
  unsigned char* bytes;
  size_t capacity;
  if (needed <= OWN_CAPACITY) {  // the first file of the thread
    run->input.own_bytes = static_cast<unsigned char*>(alloc_checked(OWN_CAPACITY));
    bytes = run->input.own_bytes;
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
    if (size == run->input.file.capacity) input_reserve(size + 1, size);
    size_t asked = run->input.file.capacity - size;
    ssize_t got = read(fd, run->input.file.bytes + size, asked);
    if (got < 0) {
      if (errno == EINTR) continue;
      run->input.last_failure = {errno, true};
      return 0;
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
    if (regular && size == expected && static_cast<size_t>(got) < asked) break;
  }
  run->input.file.size = size;
  run->input.file.whole_size = size;
  input_reserve(size + INPUT_TAIL, size);
  memset(run->input.file.bytes + size, 0, INPUT_TAIL);
  return 1;
}

// Reads from the open file (or the test seam) into bytes[size .. target);
// stops early at its end, which then is the file's end.  False when a read
// fails.
static bool read_part(size_t target) {
  input_file& in = run->input.file;
  if (run->input.seam_read_part != nullptr) return run->input.seam_read_part(target);
  while (in.size < target) {
    ssize_t got = read(in.fd, in.bytes + in.size, target - in.size);
    if (got < 0) {
      if (errno == EINTR) continue;
      run->input.last_failure = {errno, true};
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
  if (run->input.seam_read_part == nullptr) {
    close_descriptor(run->input.file.fd);
    partial_files.fetch_sub(1, std::memory_order_relaxed);
  }
  run->input.seam_read_part = nullptr;
  run->input.file.partial = false;
}

bool input_read_more(size_t wanted) {
  input_file& in = run->input.file;
  if (!in.partial) return false;
  size_t before = in.size;
  size_t target = wanted > 2 * before ? wanted : 2 * before;
  if (target > in.whole_size) target = in.whole_size;
  if (!read_part(target)) input_report_failure(in.path, run->input.last_failure);
  run->input.bytes_read += in.size - before;
  if (in.size == in.whole_size) input_end_partial();
  return in.size > before;
}

// Whether one more file may be read in part: the process holds few such
// files open.  When true, input_end_partial gives the place back.
static bool take_partial_place() {
  if (partial_files.fetch_add(1, std::memory_order_relaxed) <
      partial_files_allowed())
    return true;
  partial_files.fetch_sub(1, std::memory_order_relaxed);
  return false;
}

// Reads the first part of the regular file of `expected` bytes open as fd,
// which then belongs to the input.  0 when the read fails.
static int open_partial(int fd, size_t expected) {
  input_reserve(expected + INPUT_TAIL, 0);
  input_file& in = run->input.file;
  in.fd = fd;
  in.whole_size = expected;
  in.partial = true;
  bool ok = read_part(INPUT_FIRST_READ);
  if (!ok || in.size == in.whole_size) input_end_partial();
  return ok;
}

int input_open(const char* path) {
  if (run->input.file.partial) input_end_partial();
  run->input.file.path = path;
  run->input.file.size = 0;
  run->input.file.pos = 0;
  run->input.file.whole_size = 0;
  // The kind and size of the file come from the name, before it is opened:
  // a file that is not regular is opened only in its turn.
  struct stat info;
  if (stat(path, &info) != 0) {
    run->input.last_failure = {errno == ENOENT || errno == ENOTDIR ? 0 : errno, false};
    return 0;
  }
  if (S_ISDIR(info.st_mode)) {
    run->input.last_failure = {0, false};
    return 0;
  }
  bool regular = S_ISREG(info.st_mode);
  if (!regular && run->input.before_special_file != nullptr)
    run->input.before_special_file();
  int fd = open_descriptor(path);
  if (fd < 0) {
    run->input.last_failure = {errno == ENOENT || errno == ENOTDIR ? 0 : errno, false};
    return 0;
  }
  size_t expected = regular ? static_cast<size_t>(info.st_size) : 0;
  int ok;
  if (regular && expected > INPUT_FIRST_READ && take_partial_place()) {
    ok = open_partial(fd, expected);
  } else {
    ok = input_read_all(fd, expected, regular);
    close_descriptor(fd);
  }
  if (!ok) run->input.file.size = run->input.file.whole_size = 0;
  run->input.bytes_read += run->input.file.size;
  return ok;
}

void input_read_rest() {
  while (run->input.file.partial) input_read_more(run->input.file.whole_size);
}

void input_give_back_descriptor() {
  if (run->input.open_fd < 0) return;
  if (run->input.file.partial && run->input.file.fd == run->input.open_fd) {
    partial_files.fetch_sub(1, std::memory_order_relaxed);
    run->input.file.partial = false;
  }
  close_descriptor(run->input.open_fd);
}

size_t input_bytes_read() { return run->input.bytes_read; }

void input_close() {
  if (run->input.file.partial) input_end_partial();
  size_t used = run->input.file.size + INPUT_TAIL;
  run->input.file.size = run->input.file.whole_size = 0;
  run->input.file.pos = 0;
  if (run->input.file.bytes == run->input.own_bytes) return;
  if (used > INPUT_RESIDENT_LIMIT && run->input.file.capacity <= SHARED_BLOCK_MAX)
    give_back_pages(run->input.file.bytes + INPUT_RESIDENT_LIMIT,
                    used - INPUT_RESIDENT_LIMIT);
  release_buffer();
}
