// The run's settings and its two streams, set by the entry routine and read
// by the scanner and the reports.
#ifndef JDECLS_DRIVER_SETTINGS_H
#define JDECLS_DRIVER_SETTINGS_H

#include <cstddef>

extern const char* program_name;  // argv[0], exactly as received
extern int option_print_main;
extern int option_list_class;
extern int option_list_filename;
extern int option_warn_stops;
extern const char* input_path;  // the argument naming the file being read

// ---- Report output ------------------------------------------------------
// Everything written to the report goes through output_printf and
// output_put_char, which count the characters written: the count is the
// stream's position for the newline rule, and it works on pipes and
// terminals, which cannot tell a position.  Output is buffered by whole
// lines (see settings.cpp); a failed write ends the run with status 1.
extern int output_stream;  // file descriptor: 1, or the -o file
// Opens path for the report, created or emptied, or takes standard output
// when path is none.  Returns 0 when the file cannot be opened.
int output_open(const char* path);
void output_printf(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
void output_put_char(int c);
long output_position();
// Writes what is buffered and closes the output; a write that fails now or
// failed earlier ends the run with status 1.
void output_finish();

// ---- Source input -------------------------------------------------------
// input_stream holds the whole source file in memory.  The scanner reads it a
// byte at a time, pushes back at most the byte just read, and tells and sets
// absolute byte positions for the backslash rule.
//
//   bytes[0 .. size)   the file's contents
//   pos                index of the next byte to read; 0 <= pos <= size
//
// The buffer is reused from file to file and grows to the largest file.
struct input_file {
  unsigned char* bytes;
  size_t size;
  size_t pos;
  size_t capacity;
};
extern input_file input_stream;

constexpr int INPUT_END = -1;

inline int input_read_byte() {
  return input_stream.pos < input_stream.size
             ? input_stream.bytes[input_stream.pos++]
             : INPUT_END;
}
// Pushes back the byte just read (never called after INPUT_END).
inline void input_unread_byte() { --input_stream.pos; }
inline size_t input_tell() { return input_stream.pos; }
inline void input_seek(size_t pos) { input_stream.pos = pos; }

// Reads the whole file named path into input_stream.  Returns 0, with
// input_stream empty, when it cannot be opened or read or is a directory.
int input_open(const char* path);
void input_close();

#endif
