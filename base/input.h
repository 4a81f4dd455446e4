// The source file being read: held in memory as far as it has been read.
#ifndef JDECLS_BASE_INPUT_H
#define JDECLS_BASE_INPUT_H

#include <cstddef>

// The scanner reads bytes[pos .. size) directly: its line filling walks the
// bytes in place and leaves pos after the last byte it took; the byte
// helpers below serve the decoding of single characters.
//
//   bytes[0 .. size)                the file's contents read so far
//   bytes[size .. size+INPUT_TAIL)  zero, so that sixteen bytes may be
//                                   loaded at once from any index below size
//   pos                             index of the next byte to read;
//                                   0 <= pos <= size
//
// A regular file larger than INPUT_FIRST_READ is read in part (`partial`):
// its first bytes when it is opened, and more as the scanner reaches size
// (input_read_more), into a buffer made for the whole file, so that bytes
// never move while the file is read.  A parse that stops early then never
// copies the rest.  Such a file is read up to the size it had when it was
// opened (less, if it shrinks meanwhile); its descriptor stays open until
// it is whole or closed.  While `partial`, size is no end of input: every
// test for the end asks input_whole() too.  Other files are read whole at
// once.
//
// Each thread keeps a buffer of its own from file to file, which ordinary
// files fit.  A larger file is read into a shared block (take_shared_block),
// which goes back when the file is closed, for any thread's next large
// file; of such a block, the pages past INPUT_RESIDENT_LIMIT that the file
// filled go back to the system first (the block keeps its size and place),
// so that what the blocks hold between files hardly depends on the largest
// files met.
struct input_file {
  const char* path;  // the name it was opened by (input_open)
  unsigned char* bytes;
  size_t size;
  size_t pos;
  size_t capacity;
  size_t whole_size;  // what size will be once the file is whole
  bool partial;       // more of a regular file may be read from fd
  int fd;
};
extern constinit thread_local input_file input_stream;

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
inline bool input_whole() { return !input_stream.partial; }

inline int input_read_byte() {
  if (input_stream.pos < input_stream.size ||
      (input_stream.partial && input_read_more(input_stream.pos + 1)))
    return input_stream.bytes[input_stream.pos++];
  return INPUT_END;
}
// Pushes back the byte just read (never called after INPUT_END).
inline void input_unread_byte() { --input_stream.pos; }
inline size_t input_tell() { return input_stream.pos; }

// Opens the file named path (kept as input_stream.path) into input_stream, reading it whole or its
// first part.  Returns 0, with input_stream empty, when it cannot be opened
// or read or is a directory (input_last_failure tells why).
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
// When set, input_open calls this before it reads a file that is not a
// regular file (a pipe, a terminal, a device), whose bytes may differ when
// it is read again or out of turn.
using input_hook = void (*)();
void input_close();
// The bytes of every file input_open has read on this thread so far.
size_t input_bytes_read();

// Why input_open failed on this thread: `error` is 0 when no source file
// has the name (none exists, or it is a directory), else the errno of the
// failing open, or of the failing read when `reading`.
struct input_failure {
  int error;
  bool reading;
};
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

// For the test seam (base/input_seam.h), which loads bytes from memory as
// the input; the tool sets none of it.  While seam_read_part is set,
// the input read in part is the seam's: input_read_more calls it in place
// of reading a descriptor (to read bytes[size .. target), or fewer, and
// zero the tail; false when a read fails), and input_end_partial, when the
// input is whole or closed, clears it and closes nothing.
using input_seam_hook = bool (*)(size_t target);
// The rest of the worker's input, in its run (base/run.h); input_stream
// stays a thread_local of its own, read by the scanner as it fills lines.
// The hooks are the ones described above (before_special_file,
// seam_read_part).
struct input_part {
  input_hook before_special_file;
  input_seam_hook seam_read_part;
  size_t bytes_read;
  input_failure last_failure;  // of the last input_open, or the last read
  int open_fd = -1;            // of the source open on this worker, or -1
  // The thread's descriptor table is its own (own_descriptor_table): its
  // sources are not counted among those of the shared table.
  bool own_table;
  unsigned char* own_bytes;    // the worker's own buffer, or none yet
  // The test seam's (input_load_in_steps): the bytes it hands out, a step
  // at a time.
  const unsigned char* staged_bytes;
  size_t staged_step;
};
// Makes room for `needed` bytes, keeping the first `kept`.
void input_reserve(size_t needed, size_t kept);
// The input read in part is whole, or is given up.
void input_end_partial();

#endif
