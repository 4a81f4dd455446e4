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
// them can be released together.
namespace {
constexpr size_t KEPT_CHUNK = 64 * 1024;
struct kept_chunk {
  kept_chunk* previous;
};
thread_local kept_chunk* kept_chunks;
}  // namespace

thread_local char* kept_free;
thread_local char* kept_free_end;

// `size` is already rounded to KEPT_ALIGN and does not fit the free part.
void* alloc_kept_slow(size_t size) {
  // A large block gets a chunk of its own; the current chunk stays in use.
  size_t header = (sizeof(kept_chunk) + KEPT_ALIGN - 1) & ~(KEPT_ALIGN - 1);
  size_t chunk_size = size > KEPT_CHUNK / 4 ? header + size : KEPT_CHUNK;
  auto* chunk = static_cast<kept_chunk*>(alloc_checked(chunk_size));
  chunk->previous = kept_chunks;
  kept_chunks = chunk;
  char* start = reinterpret_cast<char*>(chunk) + header;
  if (chunk_size != KEPT_CHUNK) return start;
  kept_free = start + size;
  kept_free_end = reinterpret_cast<char*>(chunk) + chunk_size;
  return start;
}

char* strdup_checked(const char* text) {
  size_t size = strlen(text) + 1;
  char* copy = static_cast<char*>(alloc_kept(size));
  memcpy(copy, text, size);
  return copy;
}

void release_kept_blocks() {
  while (kept_chunks != nullptr) {
    kept_chunk* previous = kept_chunks->previous;
    free(kept_chunks);
    kept_chunks = previous;
  }
  kept_free = kept_free_end = nullptr;
}

void scratch_pool_init() {
  // alloc_checked never returns null, but the facility also checks sizes
  // that overflow; that path must end the run the same way.
  // The handler is the facility's one process-wide setting: the first pool
  // of the run sets it, before any worker thread begins its own.
  if (obstack_alloc_failed_handler != memory_exhausted)
    obstack_alloc_failed_handler = memory_exhausted;
  obstack_init(&scratch_pool);
}
