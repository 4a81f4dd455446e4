#include "base/memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/diagnostics.h"

thread_local scratch_pool_state scratch_pool;

[[noreturn]] static void memory_exhausted() {
  report_fatal("virtual memory exhausted");
}

void* alloc_checked(size_t size) {
  void* block = malloc(size);
  if (block == nullptr) memory_exhausted();
  return block;
}

void* realloc_checked(void* block, size_t size) {
  void* grown = realloc(block, size);
  if (grown == nullptr) memory_exhausted();
  return grown;
}

// Kept blocks come from chunks linked through their first word, so every
// block stays reachable (no leak checker mistakes them for lost) and all of
// them can be released together.  A chunk of the standard size outlives the
// file that took it: the next file carves it again from the start.
namespace {
constexpr size_t KEPT_CHUNK = 64 * 1024;
// Spare chunks kept for the next file: as many as the files so far used,
// up to a megabyte of them, so that a thread takes no chunk from the heap
// again once it has met its largest file.  Chunks past that go back, so
// that one huge file does not pin its size for the rest of the run.
constexpr int KEPT_SPARES = 16;
struct kept_chunk {
  kept_chunk* previous;
  size_t size;
};
constexpr size_t KEPT_HEADER =
    (sizeof(kept_chunk) + KEPT_ALIGN - 1) & ~(KEPT_ALIGN - 1);
thread_local kept_chunk* kept_chunks;   // in use by the current file, newest first
thread_local kept_chunk* spare_chunks;  // standard chunks the files before left
thread_local char* pool_first_object;   // the bottom of the scratch pool
}  // namespace

thread_local char* kept_free;
thread_local char* kept_free_end;

// `size` is already rounded to KEPT_ALIGN and does not fit the free part.
void* alloc_kept_slow(size_t size) {
  // A large block gets a chunk of its own; the current chunk stays in use.
  kept_chunk* chunk;
  if (size > KEPT_CHUNK / 4) {
    chunk = static_cast<kept_chunk*>(alloc_checked(KEPT_HEADER + size));
    chunk->size = KEPT_HEADER + size;
  } else if (spare_chunks != nullptr) {
    chunk = spare_chunks;
    spare_chunks = chunk->previous;
  } else {
    chunk = static_cast<kept_chunk*>(alloc_checked(KEPT_CHUNK));
    chunk->size = KEPT_CHUNK;
  }
  chunk->previous = kept_chunks;
  kept_chunks = chunk;
  char* start = reinterpret_cast<char*>(chunk) + KEPT_HEADER;
  if (chunk->size != KEPT_CHUNK) return start;
  kept_free = start + size;
  kept_free_end = reinterpret_cast<char*>(chunk) + KEPT_CHUNK;
  return start;
}

char* strdup_checked(const char* text) {
  size_t size = strlen(text) + 1;
  char* copy = static_cast<char*>(alloc_kept(size));
  memcpy(copy, text, size);
  return copy;
}

// ---- The scratch pool -------------------------------------------------
// A chunk is its header and then its room, up to `end`.  The bottom chunk,
// the one init takes, is never freed while the pool lives: it holds the
// mark that release_file_memory frees back to.
struct scratch_chunk {
  scratch_chunk* previous;
  char* end;
};

namespace {
// What a chunk of the default size takes from the heap, header included:
// with the allocator's own header it stays within a page.
constexpr size_t POOL_CHUNK = 4064;
// Added to the room a new chunk gets beyond what was asked, as is an eighth
// of the object moved into it, so that an object grown a byte at a time is
// copied only a logarithmic number of times.
constexpr size_t POOL_EXTRA = 100;

char* chunk_start(scratch_chunk* chunk) { return reinterpret_cast<char*>(chunk + 1); }

bool chunk_holds(scratch_chunk* chunk, const char* place) {
  uintptr_t at = reinterpret_cast<uintptr_t>(place);
  return reinterpret_cast<uintptr_t>(chunk_start(chunk)) <= at &&
         at <= reinterpret_cast<uintptr_t>(chunk->end);
}
}  // namespace

void scratch_pool_grow(size_t n) {
  scratch_pool_state& pool = scratch_pool;
  size_t length = static_cast<size_t>(pool.next_free - pool.object_base);
  size_t extra = sizeof(scratch_chunk) + length / 8 + POOL_EXTRA;
  if (n > SIZE_MAX - extra || length > SIZE_MAX - extra - n) memory_exhausted();
  size_t size = length + n + extra;
  if (size < POOL_CHUNK) size = POOL_CHUNK;
  scratch_chunk* chunk = static_cast<scratch_chunk*>(alloc_checked(size));
  chunk->end = reinterpret_cast<char*>(chunk) + size;
  char* start = chunk_start(chunk);
  if (length != 0) memcpy(start, pool.object_base, length);
  scratch_chunk* old = pool.chunk;
  chunk->previous = old;
  // An old chunk that held nothing but the moved object is free now,
  // unless it is the bottom one.
  if (old != nullptr && old->previous != nullptr && pool.object_base == chunk_start(old)) {
    chunk->previous = old->previous;
    free(old);
  }
  pool.chunk = chunk;
  pool.object_base = start;
  pool.next_free = start + length;
  pool.limit = chunk->end;
}

// Frees every object from `mark` on, the one under construction included,
// and the chunks made after mark's: mark begins the next object.  A null
// mark frees the whole pool.
static void scratch_pool_free_to(char* mark) {
  scratch_chunk* chunk = scratch_pool.chunk;
  while (chunk != nullptr && (mark == nullptr || !chunk_holds(chunk, mark))) {
    scratch_chunk* previous = chunk->previous;
    free(chunk);
    chunk = previous;
  }
  scratch_pool.chunk = chunk;
  scratch_pool.object_base = scratch_pool.next_free = mark;
  scratch_pool.limit = chunk != nullptr ? chunk->end : nullptr;
}

void release_file_memory() {
  // The list runs from the newest chunk to the oldest; the oldest ones are
  // kept, pushed last, so the next file carves the same chunks in the same
  // order.
  int spares = 0;
  for (kept_chunk* chunk = spare_chunks; chunk != nullptr; chunk = chunk->previous)
    ++spares;
  int used = 0;
  for (kept_chunk* chunk = kept_chunks; chunk != nullptr; chunk = chunk->previous)
    used += chunk->size == KEPT_CHUNK;
  int skip = used - (KEPT_SPARES - spares);  // the newest, given back
  while (kept_chunks != nullptr) {
    kept_chunk* chunk = kept_chunks;
    kept_chunks = chunk->previous;
    if (chunk->size == KEPT_CHUNK && skip-- <= 0) {
      chunk->previous = spare_chunks;
      spare_chunks = chunk;
    } else {
      free(chunk);
    }
  }
  kept_free = kept_free_end = nullptr;
  scratch_pool_free_to(pool_first_object);
}

void scratch_pool_init() {
  // The pool holds only string texts and the identifiers of decoded lines,
  // so an ordinary file's fit in the first chunk of the default size, and
  // emptying the pool after each file mostly gives no chunk back.  A
  // larger first chunk would stay in every worker, touched as far as the
  // largest file it met.
  scratch_pool_free_to(nullptr);
  scratch_pool_grow(0);
  pool_first_object = scratch_pool.object_base;
}
