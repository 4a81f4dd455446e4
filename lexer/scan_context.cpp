// The scan context and its line records.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/input.h"
#include "driver/memory.h"
#include "lexer/char_input.h"
#include "lexer/line_records.h"
#include "lexer/scanner.h"

thread_local scan_context* ctxp;

// A new line record of LINE_CHUNK characters.
static scan_line* new_line() {
  scan_line* line = static_cast<scan_line*>(alloc_checked(sizeof(scan_line)));
  memset(line, 0, sizeof *line);
  line->capacity = LINE_CHUNK;
  line->text =
      static_cast<uint16_t*>(alloc_checked(LINE_CHUNK * sizeof(uint16_t)));
  line->from_escape = static_cast<uint8_t*>(alloc_checked(LINE_CHUNK));
  return line;
}

static void free_line(scan_line* line) {
  if (line == nullptr) return;
  free(line->text);
  free(line->from_escape);
  free(line);
}

// Written before any worker thread starts, read when each makes its context.
static java_level run_level = JAVA_LEVEL_1_1;

void java_set_level(java_level level) {
  run_level = level;
  if (ctxp != nullptr) ctxp->level = level;
}

void java_new_scan_context() {
  ctxp = static_cast<scan_context*>(alloc_checked(sizeof(scan_context)));
  memset(ctxp, 0, sizeof *ctxp);
  ctxp->level = run_level;
}

// The previous file's lines are released: nothing refers to them any more.
// The file begins with an empty active line, used up, whose record is
// kept for the first line as a blank line's is.
void java_start_file() {
  free_line(ctxp->prior_line);
  free_line(ctxp->active_line);
  ctxp->prior_line = nullptr;
  scan_line* line = new_line();
  line->text[0] = 0;
  line->blank_so_far = 1;
  ctxp->active_line = line;
  ctxp->held_char = 0;
  ctxp->backslash_cache_valid = 0;
  ctxp->special_valid = 0;
  ctxp->lines_ended = 0;
  ctxp->lf_counted_to = 0;
  ctxp->token_start = TOKEN_NONE;
  ctxp->stopped_at_invalid = false;
}

void java_keep_token_place() {
  scan_line* line = ctxp->active_line;
  int32_t at = ctxp->token_start;
  // As in java_last_token_place: the LFs of the record from the token on
  // are counted already.
  size_t later_lfs =
      line->bytes != nullptr
          ? java_count_lfs(line->bytes, static_cast<size_t>(at),
                           static_cast<size_t>(line->length))
          : java_line_char(line, line->length - 1) == LF_CHAR;
  ctxp->kept_lines_ended = ctxp->lines_ended - later_lfs;
  ctxp->kept_lf_counted_to = ctxp->lf_counted_to;
  ctxp->kept_column = java_column_at(line, at);
  ctxp->token_start = TOKEN_KEPT;
}

bool java_stopped_at_invalid_character() { return ctxp->stopped_at_invalid; }

java_token_place java_last_token_place() {
  if (ctxp->token_start == TOKEN_KEPT) {
    int64_t column = ctxp->kept_column;
    if (column < 0) report_fatal("ctxp->elc.col < 0 - java_lex");
    return {ctxp->kept_lines_ended +
                java_count_lfs(input_stream.bytes, 0, ctxp->kept_lf_counted_to) +
                1,
            static_cast<long>(column), 0};
  }
  java_token_place place = {java_lines_ended() + 1, 0, 0};
  scan_line* line = ctxp->active_line;
  if (line->length == 0) return place;  // nothing read yet
  // The active line holds the token; the LFs of its record from the
  // token on are already counted (a decoded line holds one at most, its
  // last).
  int32_t at = line->next_index - 1;
  if (at < 0 || java_line_char(line, at) != EOF_CHAR) at = ctxp->token_start;
  if (line->bytes != nullptr)
    place.line -= java_count_lfs(line->bytes, static_cast<size_t>(at),
                                 static_cast<size_t>(line->length));
  else if (java_line_char(line, line->length - 1) == LF_CHAR)
    --place.line;
  // The end of input is the one token whose start java_lex does not set:
  // its place is that of the EOF_CHAR it read, the last one handed out.
  // Any other token's last character, or the character that starts no
  // token (pushed back, so possibly at index 0), is not EOF_CHAR.
  int32_t last = line->next_index - 1;
  if (last >= 0 && java_line_char(line, last) == EOF_CHAR) {
    place.at_end = 1;
    place.column = static_cast<long>(java_column_at(line, last));
    return place;
  }
  int64_t column = java_column_at(line, ctxp->token_start);
  if (column < 0) report_fatal("ctxp->elc.col < 0 - java_lex");
  place.column = static_cast<long>(column);
  return place;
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
// retired from prior_line is used again when it never grew: a fresh record
// would be the same in every field that the new line sets, and reuse
// spares most source lines their six heap calls.
static scan_line* swap_lines(scan_line* finished) {
  scan_line* retired = ctxp->prior_line;
  ctxp->prior_line = finished;
  scan_line* line = retired;
  if (retired == nullptr || retired->capacity != LINE_CHUNK) {
    free_line(retired);
    line = new_line();
  }
  ctxp->active_line = line;
  return line;
}

scan_line* java_begin_line(line_carry* carry) {
  scan_line* line = ctxp->active_line;
  *carry = line_carry{line->carry_char, line->carry_from_escape};
  if (!line->blank_so_far) line = swap_lines(line);
  line->bytes = nullptr;
  line->length = 0;
  line->text[0] = 0;
  line->next_index = 0;
  line->column_index = 0;
  line->column_before = 0;
  line->carry_char = 0;
  line->carry_from_escape = 0;
  line->blank_so_far = 1;
  return line;
}
