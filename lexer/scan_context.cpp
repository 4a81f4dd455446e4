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

void java_set_level(java_level level) { run_level = level; }

void java_new_scan_context() {
  scan_context* c = java_ctx();
  memset(c, 0, sizeof *c);
  c->level = run_level;
}

// The previous file's lines are released: nothing refers to them any more.
// The file begins with an empty active line, used up, whose record is
// kept for the first line as a blank line's is.
void java_start_file() {
  java_free_line(java_ctx()->prior_line);
  java_free_line(java_ctx()->active_line);
  java_ctx()->prior_line = nullptr;
  scan_line* line = java_new_line();
  line->text[0] = 0;
  line->blank_so_far = 1;
  java_ctx()->active_line = line;
  java_ctx()->held_char = 0;
  java_ctx()->backslash_cache_valid = 0;
  java_ctx()->special_valid = 0;
  java_ctx()->lines_ended = 0;
  java_ctx()->lf_counted_to = 0;
  java_ctx()->lf_seen = 0;
  java_ctx()->lf_seen_to = 0;
  java_ctx()->token_start = TOKEN_NONE;
  java_ctx()->column_mark_at = SIZE_MAX;
  java_ctx()->stopped_at_invalid = false;
  java_ctx()->level = run_level;
}

bool java_stopped_at_invalid_character() { return java_ctx()->stopped_at_invalid; }

// The line of the active line's first character.  Every LF before the
// record is counted in lines_ended and lf_counted_to, and so are those of
// the record itself (a decoded line holds one at most, its last), and
// perhaps a few after it, up to lf_counted_to; a plain record's bytes are
// the input's.  Worked out once a record, so that a stretch of plain lines
// is not counted again for each token in it.
static size_t first_line_of(scan_line* line) {
  if (line->first_line != 0) return line->first_line;
  size_t first = java_ctx()->lines_ended + 1;
  size_t counted_to = java_ctx()->lf_counted_to;
  if (line->bytes != nullptr) {
    size_t from = static_cast<size_t>(line->bytes - run->input.file.bytes);
    size_t end = from + static_cast<size_t>(line->length);
    first += java_lfs_before(from);
    if (counted_to >= end)
      first += java_count_lfs(run->input.file.bytes, end, counted_to);
    else
      first -= java_count_lfs(run->input.file.bytes, counted_to, end);
  } else {
    first += java_lfs_before(counted_to);
    if (java_line_char(line, line->length - 1) == LF_CHAR) --first;
  }
  line->first_line = first;
  return first;
}

java_token_place java_last_token_place() {
  if (java_ctx()->token_start == TOKEN_KEPT) {
    int64_t column = java_ctx()->kept_column;
    if (column < 0) report_fatal("ctxp->elc.col < 0 - java_lex");
    return {java_ctx()->kept_lines_ended +
                java_lfs_before(java_ctx()->kept_lf_counted_to) + 1,
            static_cast<long>(column), 0};
  }
  scan_line* line = java_ctx()->active_line;
  if (line->length == 0) return {java_lines_ended() + 1, 0, 0};  // nothing read yet
  // The end of input is the one token whose start java_lex does not set:
  // its place is that of the EOF_CHAR it read, the last one handed out.
  // Any other token's last character, or the character that starts no
  // token (pushed back, so possibly at index 0), is not EOF_CHAR.
  int32_t last = line->next_index - 1;
  if (last >= 0 && java_line_char(line, last) == EOF_CHAR) {
    long column = static_cast<long>(java_column_at(line, last));
    return {first_line_of(line) + line->column_lfs, column, 1};
  }
  int32_t at = java_ctx()->token_start < 0 ? 0 : java_ctx()->token_start;  // set by now
  int64_t column = java_column_at(line, at);
  if (column < 0) report_fatal("ctxp->elc.col < 0 - java_lex");
  return {first_line_of(line) + line->column_lfs, static_cast<long>(column), 0};
}

// A token of a plain record whose LFs are all counted to its end, and no
// further (lf_counted_to at the record's end: so it is while the record is
// active, but for the lines a comment crosses), begins on line
// lines_ended + (the LF bytes before it) + 1, as first_line_of works out;
// its column is that of its byte in the record.  Only these are left to
// java_plain_token_place.
java_token_mark java_last_token_mark() {
  scan_context* c = java_ctx();
  const scan_line* line = c->active_line;
  if (c->token_start >= 0 && line->bytes != nullptr) {
    size_t from = static_cast<size_t>(line->bytes - run->input.file.bytes);
    if (c->lf_counted_to == from + static_cast<size_t>(line->length))
      return {c->lines_ended, static_cast<int64_t>(from), c->token_start, 0};
  }
  return java_placed_mark(java_last_token_place());
}

java_token_place java_plain_token_place(const java_token_mark& mark) {
  size_t from = static_cast<size_t>(mark.column);
  size_t at = from + static_cast<size_t>(mark.index);
  return {mark.lines + java_lfs_before(at) + 1,
          static_cast<long>(java_plain_column(from, at)), 0};
}
