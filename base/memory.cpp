#include "base/memory.h"

#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/diagnostics.h"
#include "base/run.h"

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

// ---- Blocks shared between the threads ---------------------------------
// Free blocks of each size, from SHARED_BLOCK_MIN doubling up to
// SHARED_BLOCK_MAX, each linked to the next through its first word.
namespace {
constexpr int SHARED_SIZES = 7;
static_assert((SHARED_BLOCK_MIN << (SHARED_SIZES - 1)) == SHARED_BLOCK_MAX,
              "one list for each size");
struct shared_block_lists {
  pthread_mutex_t lock;
  void* free[SHARED_SIZES];
};
shared_block_lists shared_blocks = {PTHREAD_MUTEX_INITIALIZER, {}};

// The list of the smallest size that holds `size`; -1 past the largest.
int shared_size_index(size_t size) {
  int k = 0;
  while (k < SHARED_SIZES && (SHARED_BLOCK_MIN << k) < size) ++k;
  return k < SHARED_SIZES ? k : -1;
}
}  // namespace

void* take_shared_block(size_t size, size_t* capacity) {
  int k = shared_size_index(size);
  if (k < 0) {
    *capacity = size;
    return alloc_checked(size);
  }
  // The smallest free block that holds size.
  void* block = nullptr;
  void** lists = shared_blocks.free;
  pthread_mutex_lock(&shared_blocks.lock);
  int j = k;
  while (j < SHARED_SIZES && lists[j] == nullptr) ++j;
  if (j < SHARED_SIZES) {
    block = lists[j];
    lists[j] = *static_cast<void**>(block);
    k = j;
  }
  pthread_mutex_unlock(&shared_blocks.lock);
  *capacity = SHARED_BLOCK_MIN << k;
  return block != nullptr ? block : alloc_checked(*capacity);
}

void give_shared_block(void* block, size_t capacity) {
  int k = shared_size_index(capacity);
  if (k < 0 || (SHARED_BLOCK_MIN << k) != capacity) {
    free(block);
    return;
  }
  pthread_mutex_lock(&shared_blocks.lock);
  *static_cast<void**>(block) = shared_blocks.free[k];
  shared_blocks.free[k] = block;
  pthread_mutex_unlock(&shared_blocks.lock);
}

// Kept blocks come from chunks linked through their first word, so every
// block stays reachable (no leak checker mistakes them for lost) and all of
// them can be released together.  A chunk of the standard size outlives the
// file that took it: the next file carves it again from the start.
namespace {
// A chunk of the standard size is a shared block of the smallest size.  A
// thread keeps one spare for its next file, which most files fill less
// than; the chunks a larger file took go back to the shared blocks.
constexpr size_t KEPT_CHUNK = SHARED_BLOCK_MIN;
}  // namespace
struct kept_chunk {
  kept_chunk* previous;
  size_t size;
};
namespace {
constexpr size_t KEPT_HEADER =
    (sizeof(kept_chunk) + KEPT_ALIGN - 1) & ~(KEPT_ALIGN - 1);
}  // namespace

// `size` is already rounded to KEPT_ALIGN and does not fit the free part.
// Never inlined: taken once a chunk, it stays out of the scanner's loop,
// whose registers it would crowd (0.8 % of the level-25 instructions).
[[gnu::noinline]] void* alloc_kept_slow(size_t size) {
  // A large block gets a chunk of its own; the current chunk stays in use.
  kept_chunk* chunk;
  if (size > KEPT_CHUNK / 4) {
    chunk = static_cast<kept_chunk*>(alloc_checked(KEPT_HEADER + size));
    chunk->size = 0;  // its own block, freed with the file
  } else if (run->memory.spare_chunk != nullptr) {
    chunk = run->memory.spare_chunk;
    run->memory.spare_chunk = nullptr;
  } else {
    size_t capacity;
    chunk = static_cast<kept_chunk*>(take_shared_block(KEPT_CHUNK, &capacity));
    chunk->size = capacity;
  }
  chunk->previous = run->memory.kept_chunks;
  run->memory.kept_chunks = chunk;
  char* start = reinterpret_cast<char*>(chunk) + KEPT_HEADER;
  if (chunk->size == 0) return start;
  run->memory.kept_free = start + size;
  run->memory.kept_free_end = reinterpret_cast<char*>(chunk) + chunk->size;
  return start;
}


// ---- The scratch pool -------------------------------------------------
// A chunk is its header and then its room, up to `end`.  The bottom chunk,
// the one init takes, is never freed while the pool lives: it holds the
// mark that release_file_memory frees back to.
struct scratch_chunk {
  scratch_chunk* previous;
  char* end;
  size_t shared_capacity;  // of a shared block; 0 for a chunk of the heap
};

namespace {
// What a chunk of the default size takes from the heap, header included:
// with the allocator's own header it stays within a page.
constexpr size_t POOL_CHUNK = 4064;
// Added to the room a new chunk gets beyond what was asked, as is an eighth
// of the object moved into it, so that an object grown a byte at a time is
// copied only a logarithmic number of times.
constexpr size_t POOL_EXTRA = 100;

// A chunk of at least `size` bytes.  Past the bottom one, a chunk is a
// shared block (a file's long strings), so that its memory is not kept by
// each thread that met such a file.
scratch_chunk* new_chunk(size_t size, bool bottom) {
  scratch_chunk* chunk;
  size_t capacity = 0;
  if (!bottom) {
    chunk = static_cast<scratch_chunk*>(take_shared_block(size, &capacity));
    size = capacity;
  } else {
    chunk = static_cast<scratch_chunk*>(alloc_checked(size));
  }
  chunk->end = reinterpret_cast<char*>(chunk) + size;
  chunk->shared_capacity = capacity;
  return chunk;
}

void free_chunk(scratch_chunk* chunk) {
  if (chunk->shared_capacity != 0)
    give_shared_block(chunk, chunk->shared_capacity);
  else
    free(chunk);
}

char* chunk_start(scratch_chunk* chunk) { return reinterpret_cast<char*>(chunk + 1); }

bool chunk_holds(scratch_chunk* chunk, const char* place) {
  uintptr_t at = reinterpret_cast<uintptr_t>(place);
  return reinterpret_cast<uintptr_t>(chunk_start(chunk)) <= at &&
         at <= reinterpret_cast<uintptr_t>(chunk->end);
}
}  // namespace

void scratch_pool_grow(size_t n) {
  scratch_pool_state& pool = run->memory.scratch_pool;
  size_t length = static_cast<size_t>(pool.next_free - pool.object_base);
  size_t extra = sizeof(scratch_chunk) + length / 8 + POOL_EXTRA;
  if (n > SIZE_MAX - extra || length > SIZE_MAX - extra - n) memory_exhausted();
  size_t size = length + n + extra;
  if (size < POOL_CHUNK) size = POOL_CHUNK;
  scratch_chunk* chunk = new_chunk(size, pool.chunk == nullptr);
  char* start = chunk_start(chunk);
  if (length != 0) memcpy(start, pool.object_base, length);
  scratch_chunk* old = pool.chunk;
  chunk->previous = old;
  // An old chunk that held nothing but the moved object is free now,
  // unless it is the bottom one.
  if (old != nullptr && old->previous != nullptr && pool.object_base == chunk_start(old)) {
    chunk->previous = old->previous;
    free_chunk(old);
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
  scratch_pool_state& pool = run->memory.scratch_pool;
  scratch_chunk* chunk = pool.chunk;
  while (chunk != nullptr && (mark == nullptr || !chunk_holds(chunk, mark))) {
    scratch_chunk* previous = chunk->previous;
    free_chunk(chunk);
    chunk = previous;
  }
  pool.chunk = chunk;
  pool.object_base = pool.next_free = mark;
  pool.limit = chunk != nullptr ? chunk->end : nullptr;
}

void release_file_memory() {
  // The oldest chunk, which every file takes first, is the one kept.
  while (run->memory.kept_chunks != nullptr) {
    kept_chunk* chunk = run->memory.kept_chunks;
    run->memory.kept_chunks = chunk->previous;
    if (chunk->size == 0) {
      free(chunk);
    } else if (run->memory.kept_chunks == nullptr &&
               run->memory.spare_chunk == nullptr) {
      run->memory.spare_chunk = chunk;
    } else {
      give_shared_block(chunk, chunk->size);
    }
  }
  run->memory.kept_free = run->memory.kept_free_end = nullptr;
  scratch_pool_free_to(run->memory.pool_first_object);
}

void scratch_pool_init() {
  // The pool holds only string texts and the identifiers of decoded lines,
  // so an ordinary file's fit in the first chunk of the default size, and
  // emptying the pool after each file mostly gives no chunk back.  A
  // larger first chunk would stay in every worker, touched as far as the
  // largest file it met.
  scratch_pool_free_to(nullptr);
  scratch_pool_grow(0);
  run->memory.pool_first_object = run->memory.scratch_pool.object_base;
}
