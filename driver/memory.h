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

// A block that is kept until the process ends and never freed: identifier
// copies, and the texts and records of the grammar actions.  Carved from
// large chunks, so that the hundreds of thousands of them a run makes cost
// no heap call each.  Aligned for any pointer or integer.
//
// The free part of the newest kept chunk, [kept_free, kept_free_end): the
// inline path of alloc_kept; alloc_kept_slow takes a new chunk.
constexpr size_t KEPT_ALIGN = alignof(void*) > alignof(long long)
                                  ? alignof(void*)
                                  : alignof(long long);
extern thread_local char* kept_free;
extern thread_local char* kept_free_end;
void* alloc_kept_slow(size_t size);

inline void* alloc_kept(size_t size) {
  size = (size + KEPT_ALIGN - 1) & ~(KEPT_ALIGN - 1);
  if (size > static_cast<size_t>(kept_free_end - kept_free))
    return alloc_kept_slow(size);
  void* block = kept_free;
  kept_free += size;
  return block;
}

// A kept copy of a zero-terminated text.
char* strdup_checked(const char* text);
// Gives back every kept block at once.  Only for a process that runs many
// inputs and drops all their values in between (the fuzz target).
void release_kept_blocks();

extern thread_local struct obstack scratch_pool;

void scratch_pool_init();

// Inline: the scanner calls this once per byte of every identifier.
inline void scratch_pool_add_byte(int byte) {
  obstack_1grow(&scratch_pool, byte);
}

// obstack_finish aligns the object's end by adding to a null pointer, an
// idiom of the facility's own that the pointer-overflow check would flag.
__attribute__((no_sanitize("pointer-overflow"))) inline char*
scratch_pool_finish() {
  return static_cast<char*>(obstack_finish(&scratch_pool));
}

#endif
