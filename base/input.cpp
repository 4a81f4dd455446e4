#include "base/input.h"

#include <fcntl.h>
#include <poll.h>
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

// The descriptors of sources that are open on the threads that share the
// process's descriptor table, counted from before each open, and the count
// of their closes.  An open that finds no descriptor free while others are
// held waits for one of them to close (descriptors_closed): every holder is
// reading a file, and gives its descriptor back, or no longer counts it,
// before it waits for anything (input_read_rest, take_special_turn).  It
// fails only when none is held, or none closed since it tried.  A thread
// with a table of its own counts nothing here: it holds no other source as
// it opens one, so that no close can free one for it.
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

// Closes a source's descriptor other than the one open_fd names.
static void close_other_descriptor(int fd) {
  close(fd);
  if (!run->input.own_table) release_descriptor(true);
}

static void close_descriptor(int fd) {
  close_other_descriptor(fd);
  run->input.open_fd = -1;
}

// open(path, O_RDONLY), with O_NONBLOCK unless `waiting`, waiting for a
// descriptor while the shared table has none free and other threads hold
// some.  An open without waiting that would wait for a lease to break is
// made again waiting, as a blocking open waits.  -1 with errno when it
// fails.
static inline int open_descriptor(const char* path, bool waiting) {
  for (;;) {
    unsigned closed_before = 0;
    if (!run->input.own_table) {
      closed_before = descriptors_closed.load();
      descriptors_held.fetch_add(1);
    }
    int fd = waiting ? open(path, O_RDONLY) : open(path, O_RDONLY | O_NONBLOCK);
    if (fd >= 0) return run->input.open_fd = fd;
    int error = errno;
    if (error == EWOULDBLOCK && !waiting) {
      waiting = true;
      if (!run->input.own_table) release_descriptor(false);
      continue;
    }
    if (run->input.own_table) return -1;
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

// Why path could not be opened, as a look at the name before the open
// would have told it: no source file (none has the name, or it is a
// directory that cannot be opened), else the error of the look, else the
// open's error.  Only a failed open looks.
static void record_open_failure(const char* path, int error) {
  if (error != ENOENT && error != ENOTDIR) {
    struct stat info;
    if (stat(path, &info) != 0)
      error = errno;
    else if (S_ISDIR(info.st_mode))
      error = 0;
  }
  run->input.last_failure = {error == ENOENT || error == ENOTDIR ? 0 : error,
                             false};
}

// Clears O_NONBLOCK, for a read that found it set and would have waited;
// false when it was clear, and the read failed for good.
static bool read_blocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_NONBLOCK) == 0) return false;
  return fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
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
      if (errno == EINTR || (errno == EAGAIN && read_blocking(fd))) continue;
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
      if (errno == EINTR || (errno == EAGAIN && read_blocking(in.fd))) continue;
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

// A file that is not regular, open as *fd without waiting, in its turn:
// read blocking from now on, as after a blocking open.  Its descriptor is
// not counted as one to be given back while it waits for the turn, which
// may wait for earlier files that wait for a descriptor.  A named pipe
// from which no bytes wait is opened again, blocking: the first open did
// not wait for a writer, and its reads would find the end at once; bytes a
// writer left before the turn are read from the first descriptor.  False,
// the failure recorded and nothing held, when the second open fails.
static bool take_special_turn(const char* path, int* fd, const struct stat& info) {
  if (run->input.before_special_file != nullptr) {
    if (!run->input.own_table) release_descriptor(false);
    run->input.before_special_file();
    if (!run->input.own_table) descriptors_held.fetch_add(1);
  }
  if (S_ISFIFO(info.st_mode)) {
    struct pollfd waiting = {*fd, POLLIN, 0};
    if (poll(&waiting, 1, 0) != 1 || (waiting.revents & POLLIN) == 0) {
      int first = *fd;
      *fd = open_descriptor(path, true);
      if (*fd < 0) {
        int error = errno;
        run->input.open_fd = first;
        close_descriptor(first);
        record_open_failure(path, error);
        return false;
      }
      close_other_descriptor(first);
      return true;
    }
  }
  read_blocking(*fd);
  return true;
}

int input_open(const char* path) {
  if (run->input.file.partial) input_end_partial();
  run->input.file.path = path;
  run->input.file.size = 0;
  run->input.file.pos = 0;
  run->input.file.whole_size = 0;
  // One walk of the path: the file is opened, then looked at.  The open
  // does not wait (a pipe without a writer, a device).
  int fd = open_descriptor(path, false);
  if (fd < 0) {
    record_open_failure(path, errno);
    return 0;
  }
  struct stat info;
  bool looked = fstat(fd, &info) == 0;
  if (!looked || S_ISDIR(info.st_mode)) {
    run->input.last_failure = {looked ? 0 : errno, false};
    close_descriptor(fd);
    return 0;
  }
  bool regular = S_ISREG(info.st_mode);
  if (!regular && !take_special_turn(path, &fd, info)) return 0;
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
