// The process's file descriptors: the three standard ones, and the identity
// of the report's file, which must never be one of its own sources.
#ifndef JDECLS_BASE_DESCRIPTORS_H
#define JDECLS_BASE_DESCRIPTORS_H

// Makes sure that descriptors 0, 1 and 2 are open, before anything else is
// opened: otherwise the first file opened would take a closed one's number,
// and diagnostics (descriptor 2) or the report (descriptor 1) would land in
// it.  A closed 0 or 2 gets /dev/null.  A closed 1 gets a descriptor that
// cannot be written, and the report's stream is set to none, so that the
// report fails as it does on a closed standard output ("Can't write
// standard output", status 1), however little it writes.
void open_standard_descriptors();

// The report's file is compared with the sources and the file lists by
// device and inode, so that symbolic and hard links are seen through.  Only
// a regular file has an identity; /dev/null, terminals and pipes match no
// input.
//
// Before the -o file is opened, output_identity_from_path records the file
// that exists under its name, if any (standard output's file when there is
// no -o), so that the sources on the command line and the lists can be
// refused before anything is emptied or written.  After it is opened,
// output_identity_from_descriptor records the file actually opened (a new
// one included), against which names read later from a list are checked.
void output_identity_from_path(const char* output_path);
void output_identity_from_descriptor(int fd);

// Ends the run when source names the file recorded as the report's: with
// "Output file `%s' is also an input" for the -o file, or with "SOURCE:
// input file is output file" for standard output; either is then left as
// it was (output_abandon).
void refuse_output_as_input(const char* source);
// The same for a file list; `-` is standard input.
void refuse_list_as_output(const char* path);
// The two halves of refuse_output_as_input, for a worker thread, which must
// not end the run itself.
bool is_output_file(const char* source);
[[noreturn]] void report_output_as_input(const char* source);

#endif
