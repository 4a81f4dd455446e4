// The scan context: the run's level, the start of a file and the place of
// the last token.  Above the line filling (char_input.cpp) and the line
// records (line_records.cpp), which call nothing here.
#include <cstdint>
#include <cstring>

#include "base/diagnostics.h"
#include "base/input.h"
#include "base/memory.h"
#include "lexer/char_input.h"
#include "lexer/line_records.h"
#include "lexer/scanner.h"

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
  java_free_line(ctxp->prior_line);
  java_free_line(ctxp->active_line);
  ctxp->prior_line = nullptr;
  scan_line* line = java_new_line();
  line->text[0] = 0;
  line->blank_so_far = 1;
  ctxp->active_line = line;
  ctxp->held_char = 0;
  ctxp->backslash_cache_valid = 0;
  ctxp->special_valid = 0;
  ctxp->lines_ended = 0;
  ctxp->lf_counted_to = 0;
  ctxp->lf_seen = 0;
  ctxp->lf_seen_to = 0;
  ctxp->token_start = TOKEN_NONE;
  ctxp->stopped_at_invalid = false;
}

bool java_stopped_at_invalid_character() { return ctxp->stopped_at_invalid; }

java_token_place java_last_token_place() {
  if (ctxp->token_start == TOKEN_KEPT) {
    int64_t column = ctxp->kept_column;
    if (column < 0) report_fatal("ctxp->elc.col < 0 - java_lex");
    return {ctxp->kept_lines_ended +
                java_lfs_before(ctxp->kept_lf_counted_to) + 1,
            static_cast<long>(column), 0};
  }
  scan_line* line = ctxp->active_line;
  if (line->length == 0) return {java_lines_ended() + 1, 0, 0};  // nothing read yet
  java_token_place place = {ctxp->lines_ended + 1, 0, 0};
  // The active line holds the token; the LFs of its record from the
  // token on are already counted (a decoded line holds one at most, its
  // last).
  int32_t at = line->next_index - 1;
  if (at < 0 || java_line_char(line, at) != EOF_CHAR) at = ctxp->token_start;
  if (line->bytes != nullptr) {
    // The LFs before the token, and those between the record's end and
    // lf_counted_to (either way; none as a rule): a plain record may be
    // a whole stretch of lines, so no count runs from the token to its end.
    size_t from = static_cast<size_t>(line->bytes - input_stream.bytes);
    size_t end = from + static_cast<size_t>(line->length);
    size_t counted_to = ctxp->lf_counted_to;
    place.line += java_lfs_before(at < 0 ? end : from + static_cast<size_t>(at));
    if (counted_to >= end)
      place.line += java_count_lfs(input_stream.bytes, end, counted_to);
    else
      place.line -= java_count_lfs(input_stream.bytes, counted_to, end);
  } else {
    place.line += java_lfs_before(ctxp->lf_counted_to);
    if (java_line_char(line, line->length - 1) == LF_CHAR) --place.line;
  }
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
