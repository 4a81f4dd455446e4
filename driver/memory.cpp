#include "driver/memory.h"

#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"

// obstack_init reads these two names.
#define obstack_chunk_alloc alloc_checked
#define obstack_chunk_free free

struct obstack scratch_pool;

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

char* strdup_checked(const char* text) {
  size_t size = strlen(text) + 1;
  char* copy = static_cast<char*>(alloc_checked(size));
  memcpy(copy, text, size);
  return copy;
}

void scratch_pool_init() {
  // alloc_checked never returns null, but the facility also checks sizes
  // that overflow; that path must end the run the same way.
  obstack_alloc_failed_handler = memory_exhausted;
  obstack_init(&scratch_pool);
}
