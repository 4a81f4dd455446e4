// The report output.
//
// Everything written to the report goes through output_printf and
// output_put_char, which count the characters written: the count is the
// stream's position for the newline rule, and it works on pipes and
// terminals, which cannot tell a position.  Output is buffered by whole
// lines (see output.cpp); a failed write ends the run with status 1.
#ifndef JDECLS_DRIVER_OUTPUT_H
#define JDECLS_DRIVER_OUTPUT_H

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

#endif
