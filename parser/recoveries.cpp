#include "parser/recoveries.h"

#include "base/memory.h"

namespace {

// The recoveries, then possibly one error that has not gone on yet
// (pending); the block is kept from file to file.
struct recovery_list {
  syntax_recovery* items;
  size_t count;
  size_t capacity;
  bool pending;
};
thread_local recovery_list list;

}  // namespace

void clear_recoveries() {
  list.count = 0;
  list.pending = false;
}

void note_error_found(java_token_place place) {
  if (!list.pending) {
    if (list.count == list.capacity) {
      list.capacity = list.capacity < 8 ? 8 : 2 * list.capacity;
      list.items = static_cast<syntax_recovery*>(
          realloc_checked(list.items, list.capacity * sizeof *list.items));
    }
    ++list.count;
    list.pending = true;
  }
  list.items[list.count - 1].error = place;
}

void note_resumed(java_token_place place) {
  if (list.count == 0) return;
  list.items[list.count - 1].resumed = place;
  list.pending = false;
}

size_t recovery_count() { return list.count - (list.pending ? 1 : 0); }

const syntax_recovery& recovery_at(size_t index) { return list.items[index]; }
