// The parts of the token scanner that live in their own sources: comment
// readers, the keyword hash, the identifier character classes and the
// literal branches.  Shared by the scanner's sources and its tests only.
#ifndef JDECLS_LEXER_SCANNER_PARTS_H
#define JDECLS_LEXER_SCANNER_PARTS_H

#include <cstdint>

#include "lexer/chars.h"

// ---- Comments --------------------------------------------------------------
// Consumes a block comment up to and including its `*/`, ch being the first
// body character not yet examined; at end of input it complains and stops.
void java_skip_comment_rest(uint16_t ch);
// Examines the opening of a documentation comment, ch being the character
// after `/**` (never `/`): passes blanks, stars and line breaks, and reads a
// tag word that begins a line with `@`.  Returns 1 when the comment already
// ended, 0 when the rest must be skipped from the next character read.
int java_scan_doc_comment(uint16_t ch);

// ---- Keywords --------------------------------------------------------------
// The keywords of both levels (lexer/keywords.cpp): `_` is the shortest,
// `synchronized` the longest.
constexpr int KEYWORD_MIN_LEN = 1;
constexpr int KEYWORD_MAX_LEN = 12;
constexpr int KEYWORD_SLOT_COUNT = 160;

struct keyword_entry {
  const char* word;    // "" in a free slot
  int32_t token_code;  // 0 in a free slot
  int8_t length;       // 0 in a free slot
};

struct keyword_weight_table {
  uint8_t of[256];
};
struct keyword_slot_table {
  keyword_entry of[KEYWORD_SLOT_COUNT];
};
// Per ASCII character, bit n set when a keyword of n characters begins
// with it.
struct keyword_length_table {
  uint16_t of[128];
};
// Each slot's word, zero-padded to sixteen bytes (all zero in a free slot).
struct keyword_text_table {
  alignas(16) char of[KEYWORD_SLOT_COUNT][16];
};
extern const keyword_weight_table keyword_weights;
extern const keyword_slot_table keyword_slots;
extern const keyword_length_table keyword_lengths;
extern const keyword_text_table keyword_texts;

constexpr int keyword_weight(uint16_t c) {
  return c < 0x100 ? keyword_weights.of[c] : KEYWORD_SLOT_COUNT;
}

// The length plus the weights of the first, the last and (from three
// characters on) the third character.
template <class C>
constexpr int keyword_hash(const C* text, int length) {
  auto weight = [](C c) { return keyword_weight(static_cast<uint16_t>(c)); };
  int hash = length + weight(text[0]) + weight(text[length - 1]);
  if (length >= 3) hash += weight(text[2]);
  return hash;
}

// Whether some keyword has the length and the first character of the
// word text[0 .. length) (text[0] readable even when length is 0).  Most
// identifiers are settled here, by one load: no keyword begins with a
// capital letter, and few lengths go with each small letter.
template <class C>
inline bool keyword_may_be(const C* text, int length) {
  uint16_t first = static_cast<uint16_t>(text[0]);
  return static_cast<unsigned>(length) <= KEYWORD_MAX_LEN && first < 0x80 &&
         ((keyword_lengths.of[first] >> length) & 1) != 0;
}

// Perfect hash lookup of an all-ASCII word of `length` characters (the
// bytes of a text, or the characters of a line); none when it is no
// keyword.  Inline: every word is looked up.
template <class C>
inline const keyword_entry* java_find_keyword(const C* text, int length) {
  if (!keyword_may_be(text, length)) return nullptr;
  int hash = keyword_hash(text, length);
  if (hash >= KEYWORD_SLOT_COUNT) return nullptr;
  const keyword_entry* entry = &keyword_slots.of[hash];
  // The words are equal when their lengths and their characters are; a
  // free slot has length 0.
  if (entry->length != length) return nullptr;
  for (int i = 0; i < length; ++i)
    if (static_cast<uint16_t>(text[i]) != static_cast<uint8_t>(entry->word[i]))
      return nullptr;
  return entry;
}

// The same for a word of a plain line (lexer/char_input.h), with sixteen
// bytes readable from it: its characters are compared with the slot's
// text in one block.
inline const keyword_entry* java_find_line_keyword(const uint8_t* text,
                                                   int length) {
#if JDECLS_SSE2
  if (!keyword_may_be(text, length)) return nullptr;
  int hash = keyword_hash(text, length);
  if (hash >= KEYWORD_SLOT_COUNT) return nullptr;
  const keyword_entry* entry = &keyword_slots.of[hash];
  if (entry->length != length) return nullptr;
  unsigned same = byte_mask(_mm_cmpeq_epi8(
      load_bytes(text, 0),
      _mm_load_si128(reinterpret_cast<const __m128i*>(keyword_texts.of[hash]))));
  unsigned compared = (1u << length) - 1;
  if ((same & compared) != compared) return nullptr;
  return entry;
#else
  return java_find_keyword(text, length);
#endif
}

// ---- Identifier characters -------------------------------------------------
// Whether a character above U+007F may appear in an identifier.
bool java_ident_part_wide(uint16_t ch);
// Whether ch is a decimal digit of one of the fourteen digit blocks.
bool java_digit_block_char(uint16_t ch);

// Level 25: the characters from U+0080 on (code points, a surrogate pair
// as one) that start an identifier, and those that may go on one: as a
// part kept in its text, or as an ignorable one that is not.
bool java_ident25_start_wide(uint32_t cp);
enum ident25_part { IDENT25_NONE, IDENT25_PART, IDENT25_IGNORABLE };
ident25_part java_ident25_part_wide(uint32_t cp);

// ---- Literals --------------------------------------------------------------
constexpr uint16_t ESCAPE_ERROR_CHAR = 0xFFC1;  // a rejected escape sequence

// Each branch is entered with its first character already read and returns
// the token code java_lex returns.  None writes the token value.
int java_lex_number(uint16_t c);  // c: an ASCII digit, or `.` before one
int java_lex_char_literal();      // after the opening single quote
int java_lex_string_literal();    // after the opening double quote
int java_skip_string_literal();   // the same, its text built nowhere
// After a backslash inside a literal: the character the escape stands for.
uint16_t java_read_escape();

#endif
