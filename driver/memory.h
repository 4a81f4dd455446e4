// Allocation that never comes back empty-handed, and the scratch pool.
//
// Exhaustion ends the run with "virtual memory exhausted" (status 1).  The
// scratch pool is one obstack: the scanner appends string text, and that
// of identifiers in decoded lines, a byte at a time and finishes each text
// as one object.  Finished objects never move; within a file the pool only
// grows, and at the file's end release_file_memory takes it back to its
// first object.
#ifndef JDECLS_DRIVER_MEMORY_H
#define JDECLS_DRIVER_MEMORY_H

#include <obstack.h>

#include <cstddef>

void* alloc_checked(size_t size);
void* realloc_checked(void* block, size_t size);

// A block that is kept until the end of the file being read: identifier
// texts, and the texts and records of the grammar actions.  Carved from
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

// `slack` more bytes after the block may be written as scratch: they are
// free room of its chunk, not part of the block, and the next block may
// take them.
inline void* alloc_kept(size_t size, size_t slack = 0) {
  size = (size + KEPT_ALIGN - 1) & ~(KEPT_ALIGN - 1);
  if (size + slack > static_cast<size_t>(kept_free_end - kept_free))
    return alloc_kept_slow(size + slack);
  void* block = kept_free;
  kept_free += size;
  return block;
}

// A kept copy of a zero-terminated text.
char* strdup_checked(const char* text);
// The end of a file: every kept block and every pool object made since the
// previous call is dead from here on (their chunks are reused by the next
// file, or given back when they held one large block).  Nothing made while
// reading a file may be read after its line is written; the grammar actions
// and the report layer drop their texts first (end_java11_actions,
// report_file_end).
void release_file_memory();
// Gives every kept chunk back to the heap, the spare ones too.
void release_kept_blocks();

extern thread_local struct obstack scratch_pool;

void scratch_pool_init();

// Inline: the scanner calls this once per byte of every identifier.
inline void scratch_pool_add_byte(int byte) {
  obstack_1grow(&scratch_pool, byte);
}

// Room for n more bytes at the end of the object under construction,
// returned as where they go; they are not part of it until
// scratch_pool_commit(k), k <= n, makes the first k of them so.  Growing
// the room is what may exhaust memory, as scratch_pool_add_byte may.
inline char* scratch_pool_reserve(size_t n) {
  obstack_make_room(&scratch_pool, n);
  return static_cast<char*>(obstack_next_free(&scratch_pool));
}
inline void scratch_pool_commit(size_t n) { obstack_blank_fast(&scratch_pool, n); }

// obstack_finish aligns the object's end by adding to a null pointer, an
// idiom of the facility's own that the pointer-overflow check would flag.
__attribute__((no_sanitize("pointer-overflow"))) inline char*
scratch_pool_finish() {
  return static_cast<char*>(obstack_finish(&scratch_pool));
}

#endif
