// Allocation that never comes back empty-handed, and the scratch pool.
//
// Exhaustion ends the run with "virtual memory exhausted" (status 1).  The
// scratch pool is an arena of chunks: the scanner appends string text, and
// that of identifiers in decoded lines, a byte at a time to the object
// under construction and finishes each text as one object.  Finished
// objects never move; within a file the pool only grows, and at the file's
// end release_file_memory frees it back to its first object.
#ifndef JDECLS_BASE_MEMORY_H
#define JDECLS_BASE_MEMORY_H

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/run.h"

void* alloc_checked(size_t size);
void* realloc_checked(void* block, size_t size);

// Large blocks that the threads share: what one file needed beyond the
// ordinary goes back here when the file is done, for any thread's next
// large file, so that the memory of the largest files is held about as
// often as such files run at once, not once by every thread that met one.
// A block holds at least `size` bytes; *capacity receives how many, a power
// of two from SHARED_BLOCK_MIN, or `size` itself past SHARED_BLOCK_MAX.  A
// block given back keeps its bytes, stale, for the next taker; one past
// SHARED_BLOCK_MAX, or of another capacity, is freed.  Any thread.
constexpr size_t SHARED_BLOCK_MIN = 64 * 1024;
constexpr size_t SHARED_BLOCK_MAX = 4 << 20;
void* take_shared_block(size_t size, size_t* capacity);
void give_shared_block(void* block, size_t capacity);

// A block that is kept until the end of the file being read: identifier
// texts, and the texts and records of the grammar actions.  Carved from
// large chunks, so that the hundreds of thousands of them a run makes cost
// no heap call each.  Aligned for any pointer or integer.
//
// The free part of the newest kept chunk, [kept_free, kept_free_end) of
// the run's memory part (base/memory_part.h): the inline path of
// alloc_kept; alloc_kept_slow takes a new chunk.
constexpr size_t KEPT_ALIGN = alignof(void*) > alignof(long long)
                                  ? alignof(void*)
                                  : alignof(long long);
void* alloc_kept_slow(size_t size);

// `slack` more bytes after the block may be written as scratch: they are
// free room of its chunk, not part of the block, and the next block may
// take them.
inline void* alloc_kept(size_t size, size_t slack = 0) {
  size = (size + KEPT_ALIGN - 1) & ~(KEPT_ALIGN - 1);
  memory_part& memory = run->memory;
  if (size + slack >
      static_cast<size_t>(memory.kept_free_end - memory.kept_free))
    return alloc_kept_slow(size + slack);
  void* block = memory.kept_free;
  memory.kept_free += size;
  return block;
}

// A kept copy of a zero-terminated text.
inline char* kept_text_copy(const char* text) {
  size_t size = strlen(text) + 1;
  char* copy = static_cast<char*>(alloc_kept(size));
  memcpy(copy, text, size);
  return copy;
}

// The end of a file: every kept block and every pool object made since the
// previous call is dead from here on (their chunks are reused by the next
// file, or given back when they held one large block).  Nothing made while
// reading a file may be read after its line is written; the grammar actions
// and the report layer drop their texts first (end_java11_actions,
// report_file_end).
void release_file_memory();

void scratch_pool_init();

// Moves the object under construction to a new chunk with room for n more
// bytes after it; the old chunk is freed when the object was all it held.
// A size that overflows ends the run as exhausted memory.
void scratch_pool_grow(size_t n);

// Inline: the scanner calls this once per byte of every identifier.
inline void scratch_pool_add_byte(int byte) {
  if (run->memory.scratch_pool.next_free == run->memory.scratch_pool.limit)
    scratch_pool_grow(1);
  *run->memory.scratch_pool.next_free++ = static_cast<char>(byte);
}

// Room for n more bytes at the end of the object under construction,
// returned as where they go; they are not part of it until
// scratch_pool_commit(k), k <= n, makes the first k of them so.  Growing
// the room is what may exhaust memory, as scratch_pool_add_byte may.
inline char* scratch_pool_reserve(size_t n) {
  if (n > static_cast<size_t>(run->memory.scratch_pool.limit -
                              run->memory.scratch_pool.next_free))
    scratch_pool_grow(n);
  return run->memory.scratch_pool.next_free;
}
inline void scratch_pool_commit(size_t n) {
  run->memory.scratch_pool.next_free += n;
}

// Ends the object under construction and returns it; the next byte begins
// a new one right after it.
inline char* scratch_pool_finish() {
  char* object = run->memory.scratch_pool.object_base;
  run->memory.scratch_pool.object_base = run->memory.scratch_pool.next_free;
  return object;
}

// A growing array of records that are copied as bytes, in memory that
// never runs out (the run ends first).  All zero is empty, and it has no
// constructor or destructor, so it may be part of a run record
// (zero-initialized) without a dynamic initializer; clear keeps its storage for the next file.  It names its
// operations as the standard containers do.
template <class T>
struct record_array {
  static_assert(std::is_trivially_copyable<T>::value,
                "records are copied as bytes");
  T* items;
  size_t count;
  size_t capacity;

  void push_back(const T& item) {
    if (count == capacity) {
      capacity = capacity != 0 ? capacity * 2 : 16;
      items = static_cast<T*>(realloc_checked(items, capacity * sizeof(T)));
    }
    items[count++] = item;
  }
  // `from` lies outside the array.  One copy, not a push_back a record:
  // the names of class files are built by appends, and took 1 % more of
  // the instructions of their run that way.
  void append(const T* from, size_t n) {
    if (n == 0) return;
    if (n > capacity - count) {
      size_t wanted = capacity != 0 ? capacity * 2 : 16;
      while (wanted < count + n) wanted *= 2;
      capacity = wanted;
      items = static_cast<T*>(realloc_checked(items, capacity * sizeof(T)));
    }
    memcpy(static_cast<void*>(items + count), from, n * sizeof(T));
    count += n;
  }
  void pop_back() { --count; }
  void clear() { count = 0; }
  bool empty() const { return count == 0; }
  size_t size() const { return count; }
  T& back() { return items[count - 1]; }
  const T& back() const { return items[count - 1]; }
  T& operator[](size_t i) { return items[i]; }
  const T& operator[](size_t i) const { return items[i]; }
  T* data() { return items; }
  T* begin() { return items; }
  T* end() { return items + count; }
  const T* begin() const { return items; }
  const T* end() const { return items + count; }
};

#endif
