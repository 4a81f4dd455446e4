// The names of the files a run reads, in order: the file name arguments,
// then the names of each list (--files-from, --files0-from) in the order
// the lists were given.  Lists are read as the run goes, a block at a time,
// so a list of any length needs no more memory than its longest name.
//
// With file_names_walk_directories, a name that is a directory (through a
// symbolic link too) stands for the regular files named *.java under it,
// in the byte order of their paths, as `find DIR -name '*.java' -type f |
// LC_ALL=C sort` lists them: each is DIR, a '/' unless DIR ends with one,
// and the path below DIR; symbolic links under DIR are neither followed nor
// listed.  The walk holds the sorted entries of the directories on the way
// down to the current one, not the whole tree's names.
#ifndef JDECLS_BASE_FILE_NAMES_H
#define JDECLS_BASE_FILE_NAMES_H

// The entries of argv[1 .. argc) that are not null.
void file_names_from_arguments(int argc, char** argv);
// Opens a list whose names end with separator: '\n' for one name per line,
// '\0' for names ended by NUL.  A last name without its separator is a name
// too.  "-" is standard input.  Returns 0 when the list cannot be opened.
int file_names_add_list(const char* path, char separator);
// Turns on the walk of directories (-r).
void file_names_walk_directories();

// The next name, or none after the last.  The text stays valid until the
// next call.  After none, file_names_failed tells whether a list or a
// directory was bad; file_names_report_failure then ends the run with its
// message.
const char* file_names_next();
// Whether the name file_names_next gave last came from a list or a walk:
// such a name is checked against the -o file when it is opened, not at the
// start.
bool file_names_last_from_list();
// When set, called before a read of a list that would block (a pipe, a
// terminal), and again every 10 ms while it still would.
void file_names_while_waiting(void (*hook)());
bool file_names_failed();
[[noreturn]] void file_names_report_failure();

#endif
