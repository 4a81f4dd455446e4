// The process's file descriptors: the three standard ones, and the identity
// of the report's file, which must never be one of its own sources.
#ifndef JDECLS_DRIVER_DESCRIPTORS_H
#define JDECLS_DRIVER_DESCRIPTORS_H

// Makes sure that descriptors 0, 1 and 2 are open, before anything else is
// opened: otherwise the first file opened would take a closed one's number,
// and diagnostics (descriptor 2) or the report (descriptor 1) would land in
// it.  A closed 0 or 2 gets /dev/null.  A closed 1 gets a descriptor that
// cannot be written, and the report's stream is set to none, so that the
// report fails as it does on a closed standard output ("Can't write
// standard output", status 1), however little it writes.
void open_standard_descriptors();

// The report's file is compared with the sources by device and inode, so
// that symbolic and hard links are seen through.  Only a regular file has
// an identity; standard output, /dev/null, terminals and pipes match no
// source.
//
// Before the -o file is opened, output_identity_from_path records the file
// that exists under its name, if any, so that the sources on the command
// line can be refused before anything is emptied.  After it is opened,
// output_identity_from_descriptor records the file actually opened (a new
// one included), against which names opened later in the run are checked.
void output_identity_from_path(const char* output_path);
void output_identity_from_descriptor(int fd);

// Ends the run with "Output file `%s' is also an input" when source names
// the file recorded as the report's.
void refuse_output_as_input(const char* source);
// The two halves of it, for a worker thread, which must not end the run
// itself.
bool is_output_file(const char* source);
[[noreturn]] void report_output_as_input();

#endif
