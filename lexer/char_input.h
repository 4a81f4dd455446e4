// The scanner's character layer, shared by the scanner's own sources (and
// its tests and token dump): the scan context with its line buffers, and
// the decoded characters that the comment readers, the token scanner and
// the literal branches consume.  The parser sees only lexer/scanner.h.
//
// Source text is decoded one line at a time into the active line; handing
// out and pushing back characters are index moves inside that line, so the
// hot read path below is a few inline instructions and calls out of line
// only once per line (java_read_line).
#ifndef JDECLS_LEXER_CHAR_INPUT_H
#define JDECLS_LEXER_CHAR_INPUT_H

#include <cstddef>
#include <cstdint>

#include "driver/memory.h"

constexpr uint16_t EOF_CHAR = 0xFFFF;  // end of input, returned again forever
constexpr uint16_t BAD_CHAR = 0xFFFE;  // an undecodable byte sequence
constexpr uint16_t LF_CHAR = 0x0A;     // every line terminator arrives as this
constexpr int32_t LINE_CHUNK = 80;     // first capacity of a line; least step
// text has LINE_SLACK entries beyond capacity, always readable (zero when
// first allocated), so that the scanner's 8-character blocks may start at
// any index below length.
constexpr int32_t LINE_SLACK = 8;

// One decoded source line.
//
//   text[0 .. next_index)          handed out
//   text[next_index .. length)     still to hand out
//   text[length .. capacity)       room (text[0] == 0 while length == 0)
//
// from_escape[i] is 1 when text[i] was written as \uXXXX.  A finished line
// ends with LF or EOF_CHAR and holds no other LF; a line that begins with a
// carried LF is that LF alone.  carry_char (0: none) is the character read
// ahead after this line's lone terminator; it opens the next line.
// blank_so_far stays 1 while the filling stored only blanks, tabs, form
// feeds and the final LF (a carried first character is not examined); such
// a line's record is reused for the next line.  narrow_from is the index
// after the last character stored that is a tab or was escaped (0 when
// there is none), and wide_extra the sum of (width - 1) over all such
// characters: every character from narrow_from on has width 1, so the
// display column before text[i] is i + wide_extra for i >= narrow_from.
// An indented line thus answers in one step for every token after its
// indentation.
//
// Display columns are worked out only when asked for (java_column_at):
// handing out and pushing back are bare index moves.  Before narrow_from,
// column_index and column_before (the column before text[column_index])
// remember the last answer, so that the answers for the successive tokens
// of a long line cost the distance between them, not their distance from
// the start of the line.
struct scan_line {
  uint16_t* text;
  uint8_t* from_escape;
  uint16_t carry_char;
  uint8_t carry_from_escape;
  int32_t capacity;
  int32_t length;
  int32_t next_index;
  int32_t column_index;
  int32_t column_before;
  int32_t blank_so_far;
  int32_t narrow_from;
  int32_t wide_extra;
};

struct lex_column {
  int32_t col;  // 0-based display column where the current token starts
};

// The scanner state of the run.  prior_line is the last finished line that
// held more than white space; at most two line records exist at a time.
// held_char (0: empty) is the character read after a backslash that could
// have begun an escape but was not followed by `u`; the next read returns
// it.  A NUL that would be held or carried is therefore lost.
//
// The last two fields cache the backslash rule for the current file: the
// byte index of the last backslash whose run was counted and the number of
// backslash bytes immediately before it.  With them a run of n backslashes
// costs O(n) in all instead of O(n^2).
struct scan_context {
  scan_line* prior_line;
  scan_line* active_line;
  lex_column elc;
  uint16_t held_char;
  int32_t backslash_cache_valid;
  size_t backslash_cache_index;
  size_t backslash_cache_count;
};

extern thread_local scan_context* ctxp;

// A new line record of LINE_CHUNK characters.
scan_line* java_new_line();
// Releases `retired` (a record or none) and returns a new record.
scan_line* java_replace_retired(scan_line* retired);

// Makes `finished`, a line that held more than white space, the prior line
// and returns the new active line's record, not yet emptied.  The record
// retired from prior_line is used again when it never grew: a fresh record
// would be the same in every field that the new line sets, and this spares
// six heap calls per source line.
inline scan_line* java_swap_lines(scan_line* finished) {
  scan_line* retired = ctxp->prior_line;
  ctxp->prior_line = finished;
  scan_line* line = retired;
  if (__builtin_expect(retired == nullptr || retired->capacity != LINE_CHUNK,
                       0))
    line = java_replace_retired(retired);
  ctxp->active_line = line;
  return line;
}
// Grows both arrays of a full line: 80 -> 160 -> 240 -> 360 ..., that is by
// max(LINE_CHUNK, capacity / 2), so ordinary lines grow in 80-character
// steps and a huge single line costs amortised O(1) per character.
void java_grow_line(scan_line* line);

// Display width: 6 for a \uXXXX escape, 8 for a tab (no tab stops), else 1.
inline int32_t java_char_width(uint16_t ch, uint8_t escaped) {
  return escaped ? 6 : ch == '\t' ? 8 : 1;
}

inline void java_store_char(scan_line* line, uint16_t ch, uint8_t escaped) {
  if (line->length == line->capacity) java_grow_line(line);
  if (escaped || ch == '\t') {
    line->narrow_from = line->length + 1;
    line->wide_extra += java_char_width(ch, escaped) - 1;
  }
  line->text[line->length] = ch;
  line->from_escape[line->length] = escaped;
  ++line->length;
}

// Empties the active line for the next line, holding the carried character
// if there is one; keeps a blank line's record, else retires it to
// prior_line.  Called only when the active line is used up or absent.
// Inline: it runs once per source line.
inline scan_line* java_begin_line() {
  scan_line* line = ctxp->active_line;
  uint16_t carry = 0;
  uint8_t carry_escaped = 0;
  if (line == nullptr) {
    line = ctxp->active_line = java_new_line();
  } else {
    carry = line->carry_char;
    carry_escaped = line->carry_from_escape;
    if (!line->blank_so_far) line = java_swap_lines(line);
  }
  line->length = 0;
  line->text[0] = 0;
  line->next_index = 0;
  line->column_index = 0;
  line->column_before = 0;
  line->narrow_from = 0;
  line->wide_extra = 0;
  if (carry != 0) java_store_char(line, carry, carry_escaped);
  line->carry_char = 0;
  line->carry_from_escape = 0;
  line->blank_so_far = 1;
  return line;
}

// One character decoded from UTF-8 (one- to three-byte forms), or the held
// character.
uint16_t java_fetch_char();
// One character after \u processing; line terminators become LF unless raw.
uint16_t java_fetch_unicode(int raw, int* escaped);
// Whether ch begins a line terminator; consumes its partner or carries the
// character read ahead.
int java_is_line_end(uint16_t ch);
// Begins and fills the next line; returns the active line.
scan_line* java_read_line();
[[noreturn]] void java_unget_failed();

inline uint16_t java_next_unicode() {
  scan_line* line = ctxp->active_line;
  if (__builtin_expect(line == nullptr || line->next_index == line->length, 0))
    line = java_read_line();
  return line->text[line->next_index++];
}

// The character handed out last from the active line is handed out again.
inline void java_unget_unicode() {
  scan_line* line = ctxp->active_line;
  if (__builtin_expect(line == nullptr || line->next_index == 0, 0))
    java_unget_failed();
  --line->next_index;
}

// The display column before text[index] for an index below narrow_from:
// the sum of the widths of text[0 .. index), walked from the remembered
// answer.
int32_t java_wide_column_at(scan_line* line, int32_t index);

// The display column before text[index]: the sum of the widths of the
// characters before it (0 <= index <= length).
inline int32_t java_column_at(scan_line* line, int32_t index) {
  return index >= line->narrow_from ? index + line->wide_extra
                                    : java_wide_column_at(line, index);
}

// The display column reached by the characters handed out so far.
inline int32_t java_line_column(scan_line* line) {
  return java_column_at(line, line->next_index);
}

// Appends ch to the scratch-pool object under construction: UTF-8, except
// that U+0000 becomes C0 80, so a finished text never holds a zero byte.
inline void java_append_utf8(uint16_t ch) {
  if (ch != 0 && ch < 0x80) {
    scratch_pool_add_byte(ch);
  } else if (ch < 0x800) {
    scratch_pool_add_byte(0xC0 | ((ch >> 6) & 0x1F));
    scratch_pool_add_byte(0x80 | (ch & 0x3F));
  } else {
    scratch_pool_add_byte(0xE0 | (ch >> 12));
    scratch_pool_add_byte(0x80 | ((ch >> 6) & 0x3F));
    scratch_pool_add_byte(0x80 | (ch & 0x3F));
  }
}

// Text form of a character for messages: "\u%04x" when it was escaped or is
// above 0x80, else the one byte itself.  One static buffer, overwritten by
// the next call.
const char* java_char_display(uint16_t ch, int escaped);

// The lexical complaint hook.  It does nothing in the tool (lex_complain.cpp);
// the token dump and the tests link a recording version instead.  message is
// complete text, never a format.
void java_lex_complain(const char* message, int column_offset);

#endif
