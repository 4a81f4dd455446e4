// What differs between the systems the tool builds on, one call each: the
// system's own way where it has one, the POSIX way elsewhere.  Ground
// floor; no other file of the tool names a call of one system's own.
#ifndef JDECLS_BASE_PLATFORM_H
#define JDECLS_BASE_PLATFORM_H

#include <cstddef>

// The number of CPUs this process may run on, at least 1: the default for
// `jobs`.  On Linux the CPUs it is bound to; elsewhere the ones online.
int available_cpus();

// Gives the pages wholly inside [start, start + size) back to the system:
// the range stays mapped and readable, but its bytes are lost (read as
// zero, or as they were, where the system keeps them).  Nothing where the
// system has no such call.  Linux's and the BSDs' madvise(MADV_DONTNEED).
void give_back_pages(void* start, size_t size);

// A file without a name, for reading and writing, in `directory`: its
// descriptor, or -1 where the system has no such files or refuses one (the
// caller then makes a named file and unlinks it).  Linux's O_TMPFILE.
int open_unnamed_file(const char* directory);

// Gives the calling thread a descriptor table of its own instead of the one
// it shares with the other threads: a copy, so that what was open stays
// open in both, while what either opens or closes afterwards is its own.
// The kernel then takes no lock that other threads' opens and closes take.
// False, the table shared as before, where the system has no such call or
// refuses.  Linux's unshare(CLONE_FILES).
bool own_descriptor_table();

#endif
