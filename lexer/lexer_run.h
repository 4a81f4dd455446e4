// The lexer's part of the run (base/run.h): the scan context, which the
// character layer (lexer/char_input.h) keeps.
#ifndef JDECLS_LEXER_LEXER_RUN_H
#define JDECLS_LEXER_LEXER_RUN_H

#include <cstddef>
#include <cstdint>

#include "base/run.h"
#include "lexer/scanner.h"

struct scan_line;

// The scanner state of the worker's run.
//   prior_line    the last finished line that held more than white space;
//                 at most two line records exist at a time
//   held_char     (0: none) the character after a backslash that was not
//                 followed by `u`; the next read returns it (a NUL held or
//                 carried is lost)
//   backslash_*   the last backslash whose run was counted, and the
//                 backslashes before it: a run of n costs O(n) in all
//   special_*     the first backslash, CR or byte >= 0x80 from special_from
//                 on is at special_at; special_valid 1: such a byte or the
//                 end of input, 2: only where the look-ahead stopped
//   token_start   where the token java_lex returned last begins in the
//                 active line; TOKEN_NONE between tokens; TOKEN_KEPT when
//                 the token read on into the next line and java_read_line
//                 kept its place (kept_*), so that no place is read from a
//                 later line
//   lines_ended, lf_counted_to
//                 the lines ended with LF are lines_ended + the LF bytes in
//                 input.file.bytes[0 .. lf_counted_to) (modulo 2^64): a
//                 plain record or crossed comment line moves lf_counted_to,
//                 a decoded line adds what it ended less the LF bytes it
//                 consumed.  Only places read it (java_lines_ended).
//   lf_seen, lf_seen_to
//                 the LF bytes in input.file.bytes[0 .. lf_seen_to): the
//                 last answer of java_lfs_before, from which the next one
//                 counts, so that placing every token costs the bytes
//                 between them
// Columns count in 64 bits: a line of INT32_MAX characters of width 8
// reaches 2^35 at most, so a negative column is a bug.
struct scan_context {
  scan_line* prior_line;
  scan_line* active_line;
  int32_t token_start;
  uint16_t held_char;
  int32_t backslash_cache_valid;
  size_t backslash_cache_index;
  size_t backslash_cache_count;
  int32_t special_valid;
  size_t special_from;
  size_t special_at;
  size_t lines_ended;
  size_t lf_counted_to;
  size_t lf_seen;
  size_t lf_seen_to;
  // The kept place: the token's line is kept_lines_ended + the LF bytes in
  // input.file.bytes[0 .. kept_lf_counted_to) + 1.
  size_t kept_lines_ended;
  size_t kept_lf_counted_to;
  int64_t kept_column;
  // java_plain_column's last answer: the column before byte
  // column_mark_at of the file (SIZE_MAX: none in this file).
  size_t column_mark_at;
  int64_t column_mark;
  java_level level;  // the run's, for every file (java_set_level)
  // java_lex returned 0 at a character that can start no token (it is not
  // called again for the file).
  bool stopped_at_invalid;
};

// The lexer's part of the run: a run that scans is a lexer_run, or one
// made from it (base/run.h); java_ctx() is its scan context, reached
// through the run as the pools and the input are, by the same pointer.
struct lexer_run : base_run {
  scan_context scan;
  char char_display[8];  // java_char_display's text
};
inline scan_context* java_ctx() {
  return &static_cast<lexer_run*>(run)->scan;
}

#endif
