// What differs between the systems the tool builds on, one call each: the
// system's own way where it has one, the POSIX way elsewhere.  Ground
// floor; no other file of the tool names a call of one system's own.
#ifndef JDECLS_BASE_PLATFORM_H
#define JDECLS_BASE_PLATFORM_H

// The number of CPUs this process may run on, at least 1: the default for
// `jobs`.  On Linux the CPUs it is bound to; elsewhere the ones online.
int available_cpus();

// Settles the heap allocator for a run over many files; called once, before
// any thread starts.  Only glibc's allocator needs it.
void tune_allocator();

// A file without a name, for reading and writing, in `directory`: its
// descriptor, or -1 where the system has no such files or refuses one (the
// caller then makes a named file and unlinks it).  Linux's O_TMPFILE.
int open_unnamed_file(const char* directory);

#endif
