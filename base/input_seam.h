// The input's test seam: bytes from memory read as the input, for the
// tests, the benchmark and the fuzz target.  The tool does not link it
// (jdecls_input_seam).
#ifndef JDECLS_BASE_INPUT_SEAM_H
#define JDECLS_BASE_INPUT_SEAM_H

#include <cstddef>

// Makes a copy of data[0 .. size) the input, as if read from a file.
void input_load(const unsigned char* data, size_t size);
// The same, but handed to the scanner `step` bytes (at least 1) at a time,
// as a file read in part: for tests of the scanner at the borders of what
// has been read.  data must stay valid until the input is whole or closed.
void input_load_in_steps(const unsigned char* data, size_t size, size_t step);

#endif
