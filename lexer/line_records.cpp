// The line records: made, grown, filled one character at a time, and
// retired or reused when the next line begins.  Calls nothing of the line
// filling (char_input.cpp) or the scan context (scan_context.cpp), and
// holds the context's pointer, the lowest file of the layer that uses it.
#include "lexer/line_records.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/diagnostics.h"
#include "base/memory.h"
#include "lexer/char_input.h"

scan_line* java_new_line() {
  scan_line* line = static_cast<scan_line*>(alloc_checked(sizeof(scan_line)));
  memset(line, 0, sizeof *line);
  line->capacity = LINE_CHUNK;
  line->text =
      static_cast<uint16_t*>(alloc_checked(LINE_CHUNK * sizeof(uint16_t)));
  line->from_escape = static_cast<uint8_t*>(alloc_checked(LINE_CHUNK));
  return line;
}

void java_free_line(scan_line* line) {
  if (line == nullptr) return;
  free(line->text);
  free(line->from_escape);
  free(line);
}

void java_grow_line(scan_line* line) {
  int64_t step =
      line->capacity / 2 > LINE_CHUNK ? line->capacity / 2 : LINE_CHUNK;
  int64_t capacity = line->capacity + step;
  if (capacity > INT32_MAX) capacity = INT32_MAX;
  if (capacity == line->capacity) report_fatal("virtual memory exhausted");
  line->text = static_cast<uint16_t*>(realloc_checked(
      line->text, static_cast<size_t>(capacity) * sizeof(uint16_t)));
  line->from_escape = static_cast<uint8_t*>(
      realloc_checked(line->from_escape, static_cast<size_t>(capacity)));
  line->capacity = static_cast<int32_t>(capacity);
}

void java_store_char(scan_line* line, uint16_t ch, uint8_t escaped) {
  if (line->length == line->capacity) java_grow_line(line);
  line->text[line->length] = ch;
  line->from_escape[line->length] = escaped;
  ++line->length;
}

// Makes `finished`, a line that held more than white space, the prior line
// and returns the new active line's record, not yet emptied.  The record
// retired from prior_line is used again, grown or not: a fresh record would
// be the same in every field that the new line sets, and reuse spares most
// source lines their six heap calls, and the lines decoded after a long one
// (tables of escapes) the growth of each (1.6 % of the instructions at
// level 25 while a grown record was freed here).  A record is at most as
// long as the file's longest line, and java_start_file frees both.
static scan_line* swap_lines(scan_line* finished) {
  scan_line* retired = java_ctx()->prior_line;
  java_ctx()->prior_line = finished;
  scan_line* line = retired != nullptr ? retired : java_new_line();
  java_ctx()->active_line = line;
  return line;
}

scan_line* java_begin_line(line_carry* carry) {
  scan_line* line = java_ctx()->active_line;
  *carry = line_carry{line->carry_char, line->carry_from_escape};
  if (!line->blank_so_far) line = swap_lines(line);
  line->bytes = nullptr;
  line->length = 0;
  line->text[0] = 0;
  line->next_index = 0;
  line->column_index = 0;
  line->column_before = 0;
  line->column_lfs = 0;
  line->first_line = 0;
  line->carry_char = 0;
  line->carry_from_escape = 0;
  line->blank_so_far = 1;
  return line;
}
