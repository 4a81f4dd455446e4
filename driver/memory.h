// Allocation that never comes back empty-handed, and the scratch pool.
//
// Exhaustion ends the run with "virtual memory exhausted" (status 1).  The
// scratch pool is one obstack: the scanner appends identifier and string
// text a byte at a time and finishes each text as one object.  Finished
// objects never move and are never freed; the pool only grows over a run.
#ifndef JDECLS_DRIVER_MEMORY_H
#define JDECLS_DRIVER_MEMORY_H

#include <obstack.h>

#include <cstddef>

void* alloc_checked(size_t size);
void* realloc_checked(void* block, size_t size);
char* strdup_checked(const char* text);

extern struct obstack scratch_pool;

void scratch_pool_init();

// Inline: the scanner calls this once per byte of every identifier.
inline void scratch_pool_add_byte(int byte) {
  obstack_1grow(&scratch_pool, byte);
}

inline char* scratch_pool_finish() {
  return static_cast<char*>(obstack_finish(&scratch_pool));
}

#endif
