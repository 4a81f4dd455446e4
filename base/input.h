// The source file being read, held whole in memory.
#ifndef JDECLS_BASE_INPUT_H
#define JDECLS_BASE_INPUT_H

#include <cstddef>

// The scanner reads bytes[pos .. size) directly: its line filling walks the
// bytes in place and leaves pos after the last byte it took; the byte
// helpers below serve the decoding of single characters.
//
//   bytes[0 .. size)                the file's contents
//   bytes[size .. size+INPUT_TAIL)  zero, so that sixteen bytes may be
//                                   loaded at once from any index below size
//   pos                             index of the next byte to read;
//                                   0 <= pos <= size
//
// The buffer is reused from file to file; one grown past 64 KiB for a
// large file is given back when that file is closed (input_close).
struct input_file {
  unsigned char* bytes;
  size_t size;
  size_t pos;
  size_t capacity;
};
extern thread_local input_file input_stream;

constexpr int INPUT_END = -1;
constexpr size_t INPUT_TAIL = 16;

inline int input_read_byte() {
  return input_stream.pos < input_stream.size
             ? input_stream.bytes[input_stream.pos++]
             : INPUT_END;
}
// Pushes back the byte just read (never called after INPUT_END).
inline void input_unread_byte() { --input_stream.pos; }
inline size_t input_tell() { return input_stream.pos; }

// Reads the whole file named path into input_stream.  Returns 0, with
// input_stream empty, when it cannot be opened or read or is a directory.
int input_open(const char* path);
// Makes a copy of data[0 .. size) the input, as if read from a file.
void input_load(const unsigned char* data, size_t size);
void input_close();
// The bytes of every file input_open has read on this thread so far.
size_t input_bytes_read();

#endif
