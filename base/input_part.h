// The input module's part of the run (base/run.h): the source file being
// read, held in memory as far as it has been read, and the worker's input
// state from file to file.
#ifndef JDECLS_BASE_INPUT_PART_H
#define JDECLS_BASE_INPUT_PART_H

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

// When set, input_open (base/input.h) calls this before it opens a file
// that is not a regular file (a pipe, a terminal, a device), whose bytes
// may differ when it is read again or out of turn.
using input_hook = void (*)();

// Why input_open failed on this thread: `error` is 0 when no source file
// has the name (none exists, or it is a directory), else the errno of the
// failing open, or of the failing read when `reading`.
struct input_failure {
  int error;
  bool reading;
};

// For the test seam (base/input_seam.h), which loads bytes from memory as
// the input; the tool sets none of it.  While seam_read_part is set,
// the input read in part is the seam's: input_read_more calls it in place
// of reading a descriptor (to read bytes[size .. target), or fewer, and
// zero the tail; false when a read fails), and input_end_partial, when the
// input is whole or closed, clears it and closes nothing.
using input_seam_hook = bool (*)(size_t target);
// The worker's input, in its run (base/run.h): the file open on it, and
// the hooks described above (before_special_file, seam_read_part).
struct input_part {
  input_file file;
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

#endif
