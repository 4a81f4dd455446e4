/*
 * Keeps recoveries in a growing array of the run, where only the last item can be pending: an
 * error opens it, a resumption closes it.
 */
#include "engine/recoveries.h"

#include "base/memory.h"
#include "engine/parser_run.h"

namespace {
recovery_list& list() { return parser_of_run()->recoveries; }
}  // namespace

void clear_recoveries() {
  list().count = 0;
  list().pending = false;
}

void note_error_found(java_token_place place) {
  if (!list().pending) {
    if (list().count == list().capacity) {
      list().capacity = list().capacity < 8 ? 8 : 2 * list().capacity;
      list().items = static_cast<syntax_recovery*>(
          realloc_checked(list().items, list().capacity * sizeof *list().items));
    }
    ++list().count;
    list().pending = true;
  }
  // Errors A then B before a resumption leave one item, holding B.
  list().items[list().count - 1].error = place;
}

void note_resumed(java_token_place place) {
  // With an empty list, count - 1 would wrap round.
  if (list().count == 0) return;
  list().items[list().count - 1].resumed = place;
  list().pending = false;
}

// The pending item is last, so three items with one pending give 2.
size_t recovery_count() { return list().count - (list().pending ? 1 : 0); }

const syntax_recovery& recovery_at(size_t index) { return list().items[index]; }
