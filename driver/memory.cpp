#include "driver/memory.h"

#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"

// obstack_init reads these two names.
#define obstack_chunk_alloc alloc_checked
#define obstack_chunk_free free

thread_local struct obstack scratch_pool;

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
thread_local void* pool_first_object;   // freeing it empties the scratch pool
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

static void free_chunks(kept_chunk* chunk) {
  while (chunk != nullptr) {
    kept_chunk* previous = chunk->previous;
    free(chunk);
    chunk = previous;
  }
}

// An empty text at the bottom of the pool: freeing it empties the pool,
// and a new one takes its place.
static void begin_pool() {
  scratch_pool_add_byte(0);
  pool_first_object = scratch_pool_finish();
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
  obstack_free(&scratch_pool, pool_first_object);
  begin_pool();
}

void release_kept_blocks() {
  free_chunks(kept_chunks);
  free_chunks(spare_chunks);
  kept_chunks = spare_chunks = nullptr;
  kept_free = kept_free_end = nullptr;
}

void scratch_pool_init() {
  // alloc_checked never returns null, but the facility also checks sizes
  // that overflow; that path must end the run the same way.
  // The handler is the facility's one process-wide setting: the first pool
  // of the run sets it, before any worker thread begins its own.
  if (obstack_alloc_failed_handler != memory_exhausted)
    obstack_alloc_failed_handler = memory_exhausted;
  // The pool holds only string texts and the identifiers of decoded lines,
  // so an ordinary file's fit in the first chunk of the default size, and
  // emptying the pool after each file mostly gives no chunk back.  A
  // larger first chunk would stay in every worker, touched as far as the
  // largest file it met.
  obstack_init(&scratch_pool);
  begin_pool();
}
