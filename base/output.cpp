#include "base/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/diagnostics.h"
#include "base/memory.h"
#include "base/platform.h"
#include "base/run.h"

// The stream, set up by the main thread before any worker starts.  Only one
// thread writes at a time: the main thread, or a worker in its file's turn.
int output_stream = 1;
int output_target = 1;
namespace {
const char* output_name;  // the -o file; none for standard output
bool output_is_terminal;
bool output_broken;  // a write failed: the exit path must not retry
// The report goes to a temporary file, output_stream, and is copied into
// output_target at the end; false once it is copied or abandoned.
bool output_deferred;
bool output_target_emptied;  // the -o file is emptied before the copy
}  // namespace

// The report buffer, one per thread.  Runs often share one pipe, where a
// write of at most PIPE_BUF bytes is never split or mixed with another
// writer's.  So the buffer holds complete lines and at most one partial
// line, and is written out up to its last line end, in one write, before it
// would grow past PIPE_BUF: every line up to that size reaches the pipe
// whole.  A longer line cannot be written whole anyway; it is written out
// as it grows, so that it never has to fit in memory.  On a terminal each
// line is written when it ends.
//
//   buffer[0 .. line_end)       complete lines, not yet written
//   buffer[line_end .. length)  the line being built
//
// A worker thread holds its file's report instead (output_hold): nothing is
// written until the file is done or its turn comes.
namespace {
constexpr size_t OUTPUT_ATOMIC = 4096;  // PIPE_BUF on Linux
// How much of one file's report a worker holds before it waits for its
// turn and writes the rest as it grows.
constexpr size_t OUTPUT_HOLD_LIMIT = 64 * 1024;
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

// Copies the temporary report into the -o file, which is emptied only now,
// when no source is read any more.  Allocates nothing: it also runs on the
// way out of a fatal error, exhausted memory included.  False when a read
// or a write fails.
static bool output_copy_deferred() {
  output_deferred = false;
  static char block[64 * 1024];
  if (lseek(output_stream, 0, SEEK_SET) != 0 ||
      (output_target_emptied && ftruncate(output_target, 0) != 0))
    return false;
  int temporary = output_stream;
  output_stream = output_target;
  for (;;) {
    ssize_t got = read(temporary, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    if (!write_fully(block, static_cast<size_t>(got))) return false;
  }
  close(temporary);
  return true;
}

// An unnamed file for reading and writing in path's directory, else in the
// temporary directory; -1, with errno of the last try, when none can be
// made.
static int open_temporary_beside(const char* path) {
  const char* slash = strrchr(path, '/');
  size_t length = slash == nullptr ? 0 : slash == path ? 1 : static_cast<size_t>(slash - path);
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir == nullptr || *tmpdir == '\0') tmpdir = "/tmp";
  size_t room = (length > strlen(tmpdir) ? length : strlen(tmpdir)) + 16;
  char* name = static_cast<char*>(alloc_checked(room));
  int fd = -1;
  for (int where = 0; where < 2 && fd < 0; ++where) {
    if (where == 0 && length == 0)
      strcpy(name, ".");
    else if (where == 0)
      memcpy(name, path, length), name[length] = '\0';
    else
      strcpy(name, tmpdir);
    fd = open_unnamed_file(name);
    if (fd >= 0) break;
    strcat(name, "/.jdecls-XXXXXX");
    fd = mkstemp(name);
    if (fd >= 0) unlink(name);
  }
  int error = errno;
  free(name);
  errno = error;
  return fd;
}

void output_abandon() {
  if (!output_deferred) return;
  output_deferred = false;
  output_broken = true;  // nothing more goes anywhere
}

// Writes the complete lines and keeps the partial one.
static void output_flush_lines() {
  if (run->output.line_end == 0) return;
  if (!write_fully(run->output.buffer, run->output.line_end)) output_failed();
  run->output.length -= run->output.line_end;
  memmove(run->output.buffer, run->output.buffer + run->output.line_end, run->output.length);
  run->output.line_end = 0;
}

// Writes everything buffered, a partial line included.
void output_write_buffered() {
  size_t length = run->output.length;
  run->output.line_written += length - run->output.line_end;
  run->output.length = run->output.line_end = 0;
  if (!write_fully(run->output.buffer, length)) output_failed();
}

// Takes back the part of the line being built that is written already,
// where the output can be cut (a regular file); a pipe or a terminal keeps
// it.
static void output_drop_written_part() {
  off_t end = lseek(output_stream, 0, SEEK_CUR);
  off_t written = static_cast<off_t>(run->output.line_written);
  run->output.line_written = 0;
  if (end >= written) (void)!ftruncate(output_stream, end - written);
}

// The end of the process writes the complete lines that are left, so that
// a fatal error keeps the report printed before it; the line being built,
// that of the file the error ended, is dropped.  Only a fatal error leaves
// anything here (a normal end has written it all), and the run already
// ends with status 1, so a failing write is not reported again: reporting
// would mean leaving the process from inside its exit.
static void output_flush_at_exit() {
  if (output_broken) return;
  size_t complete = run->output.line_end;
  run->output.length = run->output.line_end = 0;
  if (!write_fully(run->output.buffer, complete)) return;
  if (run->output.line_written > 0) output_drop_written_part();
  if (output_deferred) output_copy_deferred();
}

static void output_append(const char* text, size_t size) {
  if (run->output.held && run->output.length + size > OUTPUT_HOLD_LIMIT) {
    run->output.wait_for_turn();
    run->output.held = false;
  }
  if (!run->output.held && run->output.length + size > OUTPUT_ATOMIC) {
    output_flush_lines();
    if (run->output.length + size > OUTPUT_ATOMIC) {
      // The line being built is longer than one atomic write.
      if (!write_fully(run->output.buffer, run->output.length) || !write_fully(text, size))
        output_failed();
      run->output.line_written += run->output.length + size;
      run->output.length = 0;
      run->output.count += static_cast<long>(size);
      return;
    }
  }
  if (run->output.length + size > run->output.capacity) {
    size_t capacity = run->output.capacity ? run->output.capacity : 2 * OUTPUT_ATOMIC;
    while (capacity < run->output.length + size) capacity *= 2;
    run->output.buffer =
        static_cast<char*>(realloc_checked(run->output.buffer, capacity));
    run->output.capacity = capacity;
  }
  if (run->output.capacity == 0) return;  // nothing to append, nothing allocated
  memcpy(run->output.buffer + run->output.length, text, size);
  run->output.length += size;
  run->output.count += static_cast<long>(size);
}

// Before a diagnostic on the thread that writes the report: its finished
// lines, quietly (a failed write is reported by the next one, or the
// diagnostic is that failure).
static void output_before_diagnostic() {
  if (output_broken || run->output.held || run->output.line_end == 0) return;
  if (write_fully(run->output.buffer, run->output.line_end)) {
    run->output.length -= run->output.line_end;
    memmove(run->output.buffer, run->output.buffer + run->output.line_end, run->output.length);
  } else {
    output_broken = true;
  }
  run->output.line_end = 0;
}

int output_open(const char* path, bool names_follow) {
  if (path != nullptr) {
    int fd = open(path, O_WRONLY | O_CREAT | (names_follow ? 0 : O_TRUNC), 0666);
    if (fd < 0) return 0;
    output_stream = output_target = fd;
    output_name = path;
    output_target_emptied = true;
  }
  struct stat info;
  if (names_follow && fstat(output_target, &info) == 0 &&
      S_ISREG(info.st_mode)) {
    // Standard output is never emptied: the copy goes where it stands.
    int temporary = open_temporary_beside(path != nullptr ? path : "./");
    if (temporary < 0)
      report_fatal("Can't make a temporary file for the report: %s",
                   strerror(errno));
    output_stream = temporary;
    output_deferred = true;
  }
  output_is_terminal = isatty(output_stream) != 0;
  before_diagnostic = output_before_diagnostic;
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

// The end of a line: the buffer may be written up to here.
static void output_end_line() {
  run->output.line_end = run->output.length;
  run->output.line_written = 0;
  if (output_is_terminal && !run->output.held) output_flush_lines();
}

void output_put_char(int c) {
  char byte = static_cast<char>(c);
  output_append(&byte, 1);
  if (c == '\n') output_end_line();
}

void output_put_text(const char* text) { output_append(text, strlen(text)); }

void output_put_bytes(const char* bytes, size_t size) { output_append(bytes, size); }

long output_position() { return run->output.count; }

void output_finish() {
  output_write_buffered();
  if (output_deferred && !output_copy_deferred()) output_failed();
  if (close(output_stream) != 0 && errno != EINTR) output_failed();
}

void output_hold(void (*wait_for_turn)()) {
  run->output.held = true;
  run->output.wait_for_turn = wait_for_turn;
}

void output_take_turn() {
  if (!run->output.held) return;
  run->output.wait_for_turn();
  run->output.held = false;
}

void output_release(char** bytes, size_t* size, bool quietly) {
  *bytes = nullptr;
  *size = 0;
  if (run->output.held) {
    if (run->output.length == 0) return;
    // The block itself changes hands; the next report starts a new one.
    *bytes = run->output.buffer;
    *size = run->output.length;
    run->output.buffer = nullptr;
    run->output.length = run->output.line_end = run->output.capacity = 0;
    return;
  }
  run->output.held = true;  // for the next file
  if (quietly)
    output_flush_at_exit();
  else
    output_write_buffered();
}

void output_release_copy(char** block, size_t* capacity, size_t* size) {
  *size = 0;
  if (!run->output.held) {  // the file's turn came: what is left goes out now
    run->output.held = true;
    output_write_buffered();
    return;
  }
  if (run->output.length > *capacity) {
    *block = static_cast<char*>(realloc_checked(*block, run->output.length));
    *capacity = run->output.length;
  }
  if (run->output.length > 0) memcpy(*block, run->output.buffer, run->output.length);
  *size = run->output.length;
  run->output.length = run->output.line_end = 0;
}

void output_put_held(const char* bytes, size_t size) {
  if (size == 0) return;
  output_append(bytes, size);
  if (bytes[size - 1] == '\n') output_end_line();
}

