// The report output.
//
// Everything written to the report goes through output_printf,
// output_put_char, output_put_text and output_put_bytes.  Output is
// buffered by whole lines (see output.cpp); a failed write ends the run
// with status 1.  A fatal
// error ends the report after its last complete line: the line being built,
// that of the file the error ended, is dropped (where written already, as
// far as the output can be cut).
#ifndef JDECLS_BASE_OUTPUT_H
#define JDECLS_BASE_OUTPUT_H

#include <cstddef>

extern int output_stream;  // file descriptor: 1, or the -o file
// The file the report ends up in: output_stream, or the -o file while the
// report is kept in a temporary file (below).
extern int output_target;
// Opens path for the report, created or emptied, or takes standard output
// when path is none.  Returns 0 when the file cannot be opened.  With
// names_follow (names will come from a list, any of which may still turn
// out to be the file), a regular file, standard output's included, is only
// opened, never emptied nor written during the run: the report goes to an
// unnamed temporary file beside it (or in the temporary directory), and is
// copied into it when the run ends, at a fatal error too (the -o file is
// emptied first; standard output gets it where it stands).  When that
// temporary file cannot be made, the run ends with "Can't make a temporary
// file for the report: REASON".
int output_open(const char* path, bool names_follow = false);
// The -o file is an input: it is left as it was, the temporary report is
// dropped.
void output_abandon();
void output_printf(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
void output_put_char(int c);
// Writes the text as output_printf("%s", text) would, without formatting it.
void output_put_text(const char* text);
// Writes bytes[0 .. size), none of them a line end.
void output_put_bytes(const char* bytes, size_t size);
// Characters written by this thread so far (pipes and terminals tell no
// position): the run judges by it how large the reports are.
long output_position();
// Writes what is buffered and closes the output; a write that fails now or
// failed earlier ends the run with status 1.
void output_finish();

// ---- Worker threads -----------------------------------------------------
// A worker's files are reported in input order by the main thread, so a
// worker holds each file's report instead of writing it.  Should one file's
// report outgrow the hold limit, wait_for_turn is called; it returns once
// every earlier file's report is written and nothing is buffered elsewhere,
// and the rest of the file's report is then written as it grows.
void output_hold(void (*wait_for_turn)());
// Takes the file's turn before anything is held: the caller waits until
// every earlier file's report is written, and the file's report is then
// written as it grows.
void output_take_turn();
// At the end of a worker's file: hands the held report over in *bytes and
// *size (a block for free(), or none when nothing was printed), or, when the
// file's turn came, writes out what is left (quietly: ignoring a failure, on
// the way to a fatal error, and then only the complete lines, as at the
// end of the process).  The next file is held again.
void output_release(char** bytes, size_t* size, bool quietly);
// The same at the ordinary end of a worker's file, but the held report is
// copied into *block (grown as needed; *capacity is its size), which the
// caller keeps from file to file, and the worker keeps its own buffer.
// Blocks that stay with the thread that made them keep each thread's
// heap from fragmenting as reports pass from workers to the main thread.
void output_release_copy(char** block, size_t* capacity, size_t* size);
// The main thread writes a report a worker held, as if printed here.
void output_put_held(const char* bytes, size_t size);
// Writes out everything buffered, before a worker's turn.
void output_write_buffered();

// The worker's report buffer (output.cpp tells its layout), in its run
// (base/run.h).
struct output_part {
  char* buffer;
  size_t length, line_end, capacity;
  // Bytes of the line being built that are written already: a line longer
  // than the atomic write, or one a worker's turn wrote out.
  size_t line_written;
  long count;
  bool held;
  void (*wait_for_turn)();
};

#endif
