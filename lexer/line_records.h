// The operations on line records (line_records.cpp), used by the line
// filling (char_input.cpp) and the start of a file (scan_context.cpp); they
// call neither.  The scanner above the character layer never makes, grows
// or replaces a line.
#ifndef JDECLS_LEXER_LINE_RECORDS_H
#define JDECLS_LEXER_LINE_RECORDS_H

#include <cstdint>

#include "lexer/char_input.h"

constexpr int32_t LINE_CHUNK = 80;  // first capacity of a line; least step

// The display column after a character that stands at `column` (from 0):
// 6 more for a \uXXXX escape, the next multiple of 8 for a tab (tab stops
// every 8 columns, as compilers and editors count them), else 1 more.
inline int64_t java_column_after(int64_t column, uint16_t ch, uint8_t escaped) {
  return escaped ? column + 6 : ch == '\t' ? (column / 8 + 1) * 8 : column + 1;
}

// A new, empty line record of LINE_CHUNK characters, and its release (of
// null: nothing).
scan_line* java_new_line();
void java_free_line(scan_line* line);

// Grows both arrays of a full line: 80 -> 160 -> 240 -> 360 ..., that is by
// max(LINE_CHUNK, capacity / 2), so ordinary lines grow in 80-character
// steps and a huge single line costs amortised O(1) per character.
void java_grow_line(scan_line* line);

// Stores ch with its escape flag at the end of the line, growing it when
// it is full.
void java_store_char(scan_line* line, uint16_t ch, uint8_t escaped);

// The character carried from the line before (0: none) and its flag.
struct line_carry {
  uint16_t ch;
  uint8_t escaped;
};

// Empties the active line for the next line and gives back the character
// carried into it, which the caller stores as its first; keeps a blank
// line's record, else retires it to prior_line.  Called only when the
// active line is used up or absent.
scan_line* java_begin_line(line_carry* carry);

#endif
