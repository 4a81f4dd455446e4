// The memory module's part of the run (base/run.h): the worker's pools.
#ifndef JDECLS_BASE_MEMORY_PART_H
#define JDECLS_BASE_MEMORY_PART_H

// The scratch pool's object under construction is [object_base, next_free),
// in the newest chunk, whose free room ends at limit: object_base <=
// next_free <= limit.  Before the first chunk all three are null, and the
// first byte takes one.  The pool holds texts only, so objects are not
// aligned.
struct scratch_pool_state {
  char* object_base;
  char* next_free;
  char* limit;
  struct scratch_chunk* chunk;  // the newest; each links to the one before
};

// kept_free .. kept_free_end is the free part of the newest kept chunk.
struct memory_part {
  char* kept_free;
  char* kept_free_end;
  scratch_pool_state scratch_pool;
  struct kept_chunk* kept_chunks;  // in use by the current file, newest first
  kept_chunk* spare_chunk;         // the worker's spare, or none
  char* pool_first_object;         // the bottom of the scratch pool
};

#endif
