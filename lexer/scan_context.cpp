// The scan context and its line records.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/memory.h"
#include "lexer/char_input.h"
#include "lexer/scanner.h"

thread_local scan_context* ctxp;

scan_line* java_new_line() {
  scan_line* line = static_cast<scan_line*>(alloc_checked(sizeof(scan_line)));
  memset(line, 0, sizeof *line);
  line->capacity = LINE_CHUNK;
  size_t text_size = (LINE_CHUNK + LINE_SLACK) * sizeof(uint16_t);
  line->text = static_cast<uint16_t*>(alloc_checked(text_size));
  memset(line->text, 0, text_size);
  line->from_escape = static_cast<uint8_t*>(alloc_checked(LINE_CHUNK));
  return line;
}

static void free_line(scan_line* line) {
  if (line == nullptr) return;
  free(line->text);
  free(line->from_escape);
  free(line);
}

void java_new_scan_context() {
  ctxp = static_cast<scan_context*>(alloc_checked(sizeof(scan_context)));
  memset(ctxp, 0, sizeof *ctxp);
}

// The previous file's lines are released: nothing refers to them any more.
// elc keeps its value across files.
void java_start_file() {
  free_line(ctxp->prior_line);
  free_line(ctxp->active_line);
  ctxp->prior_line = nullptr;
  ctxp->active_line = nullptr;
  ctxp->held_char = 0;
  ctxp->backslash_cache_valid = 0;
}

void java_grow_line(scan_line* line) {
  int64_t step =
      line->capacity / 2 > LINE_CHUNK ? line->capacity / 2 : LINE_CHUNK;
  int64_t capacity = line->capacity + step;
  if (capacity > INT32_MAX) capacity = INT32_MAX;
  if (capacity == line->capacity) report_fatal("virtual memory exhausted");
  line->text = static_cast<uint16_t*>(realloc_checked(
      line->text,
      static_cast<size_t>(capacity + LINE_SLACK) * sizeof(uint16_t)));
  memset(line->text + line->capacity + LINE_SLACK, 0,
         static_cast<size_t>(capacity - line->capacity) * sizeof(uint16_t));
  line->from_escape = static_cast<uint8_t*>(
      realloc_checked(line->from_escape, static_cast<size_t>(capacity)));
  line->capacity = static_cast<int32_t>(capacity);
}

// The prior line's record, released unless it can be used again.
scan_line* java_replace_retired(scan_line* retired) {
  free_line(retired);
  return java_new_line();
}
