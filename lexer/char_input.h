// The scanner's character layer, shared by the scanner's own sources, its
// tests and the token dump (the parser sees only lexer/scanner.h):
//
//   input.file.bytes -> java_read_line -> active line -> java_next_unicode
//                         plain: its bytes, in place
//                         other: decoded into text (UTF-8, \uXXXX, CR LF)
//
// Handing out and pushing back a character are index moves in the active
// line; java_read_line, once a line, is the only call out of line.  How a
// line is filled is char_input.cpp's; line records are line_records.cpp's.
#ifndef JDECLS_LEXER_CHAR_INPUT_H
#define JDECLS_LEXER_CHAR_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "lexer/chars.h"
#include "lexer/lexer_run.h"
#include "lexer/scanner.h"

// One source line: plain (bytes points at its first character in
// input.file) or decoded (into text and from_escape; bytes is null).
//
//   [0 .. next_index)          handed out
//   [next_index .. length)     still to hand out
//   text[length .. capacity)   room (text[0] == 0 while length == 0)
//
// Kept by the line filling (first_special_byte and take_plain_line draw the
// border), relied on by the block scanners and the scanner's plain paths:
//   - A finished line ends with LF or EOF_CHAR and holds no other LF; a
//     line that begins with a carried LF is that LF alone.
//   - A plain line is bytes that decode to themselves and neither begin an
//     escape nor end a line (ASCII but NUL, CR and LF; a backslash only
//     before such a byte other than `u` and the backslash), then its LF;
//     the byte after that LF is such a byte, CR, LF or the end of input.
//     At level 25 no byte of it but its first is a control that
//     identifiers drop (CHAR_IGNORABLE).
//     Its escape flags are 0.  A plain record may hold several such lines,
//     when every LF in it but its last is followed by a plain byte or LF.
//   - Sixteen bytes are readable from any character of a plain line
//     (INPUT_TAIL), so a block may pass the line's end without a test.
//
// from_escape[i]: text[i] was written as \uXXXX.  carry_char (0: none): the
// character read ahead after the line's lone terminator; it opens the next
// line.  blank_so_far: the filling stored only blanks, tabs, form feeds and
// the final LF (a carried first character unexamined); the record is then
// reused.  column_index, column_before, column_lfs: the last display column
// worked out (java_column_at, only when asked) and the LFs among the
// characters before it, so that answers forwards in a line cost the
// distance between them.  first_line: the line of the record's first
// character, from 1, once a place in it was asked for; 0 until then.
struct scan_line {
  const uint8_t* bytes;
  uint16_t* text;
  uint8_t* from_escape;
  uint16_t carry_char;
  uint8_t carry_from_escape;
  int32_t capacity;
  int32_t length;
  int32_t next_index;
  int32_t column_index;
  int64_t column_before;
  size_t column_lfs;
  size_t first_line;
  int32_t blank_so_far;
};

constexpr int32_t TOKEN_NONE = -1;
constexpr int32_t TOKEN_KEPT = -2;


// Begins and fills the next line; returns the active line.  The slow path
// of java_next_unicode.  A token begun in the active line is placed first
// (its kept place, kept_*).
scan_line* java_read_line();
[[noreturn]] void java_unget_failed();

// In a block comment's body, with the active line plain and not used up:
// hands out the characters up to and including the `*` of the first `*/`,
// crossing whole plain lines at once, and returns `*`; or, when there is
// none among the plain bytes, hands out the characters up to an LF at the
// end of a line and returns LF_CHAR.  The same as reading them one by one.
uint16_t java_skip_plain_comment();

// The number of LF bytes in bytes[pos .. end).
size_t java_count_lfs(const uint8_t* bytes, size_t pos, size_t end);

// The lines of the current file that the filling ended with LF, the active
// line included.
size_t java_lines_ended();

// The number of LF bytes in input.file.bytes[0 .. to) (to <= size),
// counted from the previous answer's end either way.
size_t java_lfs_before(size_t to);

// The display column before byte `at` of the current file, in the plain
// record that begins at byte `from` (from <= at): from the last LF before
// it in the record, else from the record's start (where a line begins).
// Walked forwards from the last answer when that lies in the same record
// before `at` (column_mark_*), so that answers in order cost the bytes
// between them.
int64_t java_plain_column(size_t from, size_t at);

// Character i of the line and its escape flag (0 <= i < length).
inline uint16_t java_line_char(const scan_line* line, int32_t i) {
  return line->bytes != nullptr ? line->bytes[i] : line->text[i];
}
inline uint8_t java_line_escaped(const scan_line* line, int32_t i) {
  return line->bytes != nullptr ? 0 : line->from_escape[i];
}

// f(characters) for the line's characters in the form they have, bytes or
// 16-bit: the run loops are written once and made for both forms.
template <class F>
inline auto java_with_line_text(const scan_line* line, F f) {
  return line->bytes != nullptr ? f(line->bytes) : f(line->text);
}

inline uint16_t java_next_unicode() {
  scan_line* line = java_ctx()->active_line;
  if (__builtin_expect(line->next_index == line->length, 0))
    line = java_read_line();
  return java_line_char(line, line->next_index++);
}

// The character handed out last from the active line is handed out again.
inline void java_unget_unicode() {
  scan_line* line = java_ctx()->active_line;
  if (__builtin_expect(line->next_index == 0, 0)) java_unget_failed();
  --line->next_index;
}

// The display column before character index (0 <= index <= length), from
// 0 at the start of its line: 6 columns for a \uXXXX escape, a tab to the
// next multiple of 8, 1 for every other character.  Walked forwards from
// the remembered answer, or from the start of index's line when index lies
// before it; the lines of a plain record before index's are crossed a
// block at a time.  Afterwards line->column_lfs is the number of LFs
// before index in the record.
int64_t java_column_at(scan_line* line, int32_t index);

// Appends ch to the scratch-pool object under construction: UTF-8, except
// that U+0000 becomes C0 80, so a finished text never holds a zero byte.
inline void java_append_utf8(uint16_t ch) {
  if (ch != 0 && ch < 0x80) {
    scratch_pool_add_byte(ch);
    return;
  }
  // One reservation for the form's bytes.
  char* to = scratch_pool_reserve(3);
  if (ch < 0x800) {
    to[0] = static_cast<char>(0xC0 | ((ch >> 6) & 0x1F));
    to[1] = static_cast<char>(0x80 | (ch & 0x3F));
    scratch_pool_commit(2);
  } else {
    to[0] = static_cast<char>(0xE0 | (ch >> 12));
    to[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    to[2] = static_cast<char>(0x80 | (ch & 0x3F));
    scratch_pool_commit(3);
  }
}

// Copies text[0 .. size) to `to`, which has at least 16 bytes of room
// after them.  A plain line is readable sixteen bytes past any of its
// characters, so a short text takes one block move; what a block writes
// beyond size is that room.
inline void java_copy_ascii(char* to, const uint8_t* text, size_t size) {
#if JDECLS_SSE2
  for (size_t k = 0; k < size; k += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k)));
#else
  memcpy(to, text, size);
#endif
}

// Appends text[0 .. n), characters of U+0001 to U+007F, one byte each: what
// java_append_utf8 would append for each.
inline void java_append_ascii(const uint8_t* text, int32_t n) {
  size_t size = static_cast<size_t>(n);
  java_copy_ascii(scratch_pool_reserve(size + 16), text, size);
  scratch_pool_commit(size);
}

// The text of text[0 .. n) as java_append_ascii appends it, and the zero
// that ends it: the whole of an identifier of a plain line.  It is a kept
// block, built where it stays: one bump of the kept chunk instead of a pool
// object's reservation and finish, which cost three times as many
// instructions for every identifier.
inline char* java_finish_ascii_text(const uint8_t* text, int32_t n) {
  size_t size = static_cast<size_t>(n);
  char* to = static_cast<char*>(alloc_kept(size + 1, 16));
  java_copy_ascii(to, text, size);
  to[size] = 0;
  return to;
}
inline void java_append_ascii(const uint16_t* text, int32_t n) {
  size_t size = static_cast<size_t>(n);
  char* to = scratch_pool_reserve(size);
  for (size_t k = 0; k < size; ++k) to[k] = static_cast<char>(text[k]);
  scratch_pool_commit(size);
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
