// The operations on line records, defined in scan_context.cpp and used by
// the line filling of char_input.cpp.  The scanner above the character
// layer never makes, grows or replaces a line.
#ifndef JDECLS_LEXER_LINE_RECORDS_H
#define JDECLS_LEXER_LINE_RECORDS_H

#include <cstdint>

#include "lexer/char_input.h"

constexpr int32_t LINE_CHUNK = 80;  // first capacity of a line; least step

// Display width: 6 for a \uXXXX escape, 8 for a tab (no tab stops), else 1.
inline int32_t java_char_width(uint16_t ch, uint8_t escaped) {
  return escaped ? 6 : ch == '\t' ? 8 : 1;
}

// Grows both arrays of a full line: 80 -> 160 -> 240 -> 360 ..., that is by
// max(LINE_CHUNK, capacity / 2), so ordinary lines grow in 80-character
// steps and a huge single line costs amortised O(1) per character.
void java_grow_line(scan_line* line);

// Stores ch with its escape flag at the end of the line, growing it when
// it is full.
void java_store_char(scan_line* line, uint16_t ch, uint8_t escaped);

// Empties the active line for the next line, holding the carried character
// if there is one; keeps a blank line's record, else retires it to
// prior_line.  Called only when the active line is used up or absent.
scan_line* java_begin_line();

#endif
