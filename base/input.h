// The source file being read: held in memory as far as it has been read.
#ifndef JDECLS_BASE_INPUT_H
#define JDECLS_BASE_INPUT_H

#include <cstddef>

#include "base/run.h"

// The file open on the worker is its run's input.file (base/input_part.h).

constexpr int INPUT_END = -1;
constexpr size_t INPUT_TAIL = 16;
constexpr size_t INPUT_RESIDENT_LIMIT = 256 << 10;
constexpr size_t INPUT_FIRST_READ = 16 << 10;

// Reads more of a file read in part: up to byte `wanted` where the file has
// it, and at least as much again as was read before, so that a file takes a
// logarithmic number of reads.  Callers rely on no more than one byte more
// (the test seam's input grows by one step, whatever is wanted).
// False when nothing more came: the file is whole.  A failing read ends the
// run (input_report_failure).
bool input_read_more(size_t wanted);
// Reads the rest of a file read in part, which gives its descriptor back:
// before the thread waits for another, which may be waiting for a
// descriptor.
void input_read_rest();
inline bool input_whole() { return !run->input.file.partial; }

inline int input_read_byte() {
  if (run->input.file.pos < run->input.file.size ||
      (run->input.file.partial && input_read_more(run->input.file.pos + 1)))
    return run->input.file.bytes[run->input.file.pos++];
  return INPUT_END;
}
// Pushes back the byte just read (never called after INPUT_END).
inline void input_unread_byte() { --run->input.file.pos; }
inline size_t input_tell() { return run->input.file.pos; }

// Opens the file named path (kept as its path) into the run's input.file,
// reading it whole or its first part.  Returns 0, with the file empty,
// when it cannot be opened or read or is a directory (input_last_failure
// tells why).
//
// The file is opened first and then looked at through its descriptor (one
// walk of the path).  The open does not wait: a pipe without a writer or a
// device is opened at once, and then read only in its turn
// (before_special_file), as a blocking open of it would be; a named pipe
// that holds no bytes by then is opened again in its turn, which waits for
// a writer.
//
// The descriptors of the files read stay within what the process may
// open: while none is free and other threads of the same descriptor table
// hold some (reading a file, or a file read in part), the open waits until
// one of them is given back.  A thread with a table of its own
// (input_part::own_table) holds no other source as it opens one, so that
// it fails at once.
int input_open(const char* path);
void input_close();
// The bytes of every file input_open has read on this thread so far.
size_t input_bytes_read();

// Why input_open failed on this thread (input_part.h).
input_failure input_last_failure();
// Ends the run for a source that could not be opened or read: "File not
// found `PATH'" when no file has the name, else "Can't open source file
// `PATH': REASON" or "Can't read source file `PATH': REASON", with the
// system's text for the error.
[[noreturn]] void input_report_failure(const char* path, input_failure failure);
// On the way to a fatal error on a worker, which then waits for the run to
// end: closes the source's descriptor, if it holds one, so that no other
// thread waits for it.
void input_give_back_descriptor();

// Makes room for `needed` bytes, keeping the first `kept`.
void input_reserve(size_t needed, size_t kept);
// The input read in part is whole, or is given up.
void input_end_partial();

#endif
