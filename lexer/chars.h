// The scanner's characters: the reserved values, the one class table of
// the ASCII characters, and the block scanners that find the end of a run
// in a decoded line.
//
// The block scanners rely on one invariant of the line buffer:
//
//   A finished line ends with LF or EOF_CHAR, and its text has LINE_SLACK
//   readable entries beyond its capacity.
//
// Each scanner stops at a character that the line's last one (LF or
// EOF_CHAR) always is, so it never runs past the line; and every block of
// eight characters that starts inside the line is readable, so a block may
// pass the line's end without a bounds test.  Each block scanner has a
// scalar twin with the same result, compiled where SSE2 is missing or when
// JDECLS_PORTABLE asks for it.
#ifndef JDECLS_LEXER_CHARS_H
#define JDECLS_LEXER_CHARS_H

#include <cstdint>

#if defined(__SSE2__) && !defined(JDECLS_PORTABLE)
#define JDECLS_SSE2 1
#include <emmintrin.h>
#else
#define JDECLS_SSE2 0
#endif

constexpr uint16_t EOF_CHAR = 0xFFFF;  // end of input, returned again forever
constexpr uint16_t BAD_CHAR = 0xFFFE;  // an undecodable byte sequence
constexpr uint16_t LF_CHAR = 0x0A;     // every line terminator arrives as this
constexpr int32_t LINE_SLACK = 8;      // readable entries beyond capacity

// ---- ASCII classes ---------------------------------------------------------
// Named bits of char_classes.of[c]; every entry from 0x80 on is 0, so a
// byte of a multi-byte form is in no class.
constexpr uint8_t CHAR_BLANK = 1;  // blank, tab, form feed (keep a line blank)
constexpr uint8_t CHAR_LF = 2;     // LF
constexpr uint8_t CHAR_IDENT = 4;  // A-Z, a-z, 0-9, `_`, `$`
// A byte that decodes to itself and neither begins an escape nor ends a
// line: ASCII other than the backslash, CR and LF.
constexpr uint8_t CHAR_PLAIN = 8;
constexpr uint8_t CHAR_TAB = 16;  // the one plain byte of width 8

struct char_class_table {
  uint8_t of[256];
};

constexpr char_class_table make_char_classes() {
  char_class_table t{};
  // Subscripts as unsigned char: a plain char subscript draws warnings.
  auto of = [&t](char c) -> uint8_t& { return t.of[static_cast<uint8_t>(c)]; };
  for (int c = 0; c < 0x80; ++c) t.of[c] = CHAR_PLAIN;
  of('\\') = of('\r') = of('\n') = 0;
  for (int c = 'a'; c <= 'z'; ++c) {
    t.of[c] |= CHAR_IDENT;
    t.of[c - 'a' + 'A'] |= CHAR_IDENT;
  }
  for (int c = '0'; c <= '9'; ++c) t.of[c] |= CHAR_IDENT;
  of('_') |= CHAR_IDENT;
  of('$') |= CHAR_IDENT;
  of(' ') |= CHAR_BLANK;
  of('\f') |= CHAR_BLANK;
  of('\t') |= CHAR_BLANK | CHAR_TAB;
  of('\n') = CHAR_LF;
  return t;
}

inline constexpr char_class_table char_classes = make_char_classes();

// Whether the 16-bit character c is an ASCII character of one of `kinds`.
inline bool in_char_class(uint16_t c, uint8_t kinds) {
  return c < 0x80 && (char_classes.of[c] & kinds) != 0;
}

inline bool is_blank(uint16_t c) { return c == ' ' || c == '\t' || c == '\f'; }

// ---- Block scanners ----------------------------------------------------------
// Each takes the text of a finished line and an index inside it, and
// returns the index of the first character from there on that ends its run.

#if JDECLS_SSE2
inline __m128i load_block(const uint16_t* text, int32_t i) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
}

// The index in the block at i of the first character whose two mask bits
// are set in `stop` (not zero).
inline int32_t block_stop(int32_t i, unsigned stop) {
  return i + static_cast<int32_t>(__builtin_ctz(stop) / 2);
}
#endif

// The first character that is no blank, tab or form feed.  Most runs
// between tokens are empty or one blank, so those two are settled before
// any block is loaded; indentation makes the longer runs, which blocks of
// eight cross in a few steps.
[[gnu::always_inline]] inline int32_t blank_run_end(const uint16_t* text,
                                                    int32_t i) {
  if (!is_blank(text[i])) return i;
  if (!is_blank(text[++i])) return i;
#if JDECLS_SSE2
  const __m128i blank = _mm_set1_epi16(' ');
  const __m128i tab = _mm_set1_epi16('\t');
  const __m128i form_feed = _mm_set1_epi16('\f');
  for (++i;; i += 8) {
    __m128i v = load_block(text, i);
    unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                         _mm_cmpeq_epi16(v, blank),
                         _mm_or_si128(_mm_cmpeq_epi16(v, tab),
                                      _mm_cmpeq_epi16(v, form_feed))))) &
                     0xFFFFu;
    if (other) return block_stop(i, other);
  }
#else
  while (is_blank(text[++i])) {
  }
  return i;
#endif
}

// The first character that is no ASCII identifier character.  Identifiers
// are short: a loop over blocks would not pay for its set-up.
inline int32_t ascii_ident_end(const uint16_t* text, int32_t i) {
  while (in_char_class(text[i], CHAR_IDENT)) ++i;
  return i;
}

// The first `*`, LF or EOF_CHAR: where a block comment's body may end.
// Comment lines are long runs of text, crossed eight characters a step.
inline int32_t comment_stop(const uint16_t* text, int32_t i) {
#if JDECLS_SSE2
  const __m128i star = _mm_set1_epi16('*');
  const __m128i lf = _mm_set1_epi16(LF_CHAR);
  const __m128i eof = _mm_set1_epi16(static_cast<int16_t>(EOF_CHAR));
  for (;; i += 8) {
    __m128i v = load_block(text, i);
    unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi16(v, star),
        _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, eof)))));
    if (stop) return block_stop(i, stop);
  }
#else
  while (text[i] != '*' && text[i] != LF_CHAR && text[i] != EOF_CHAR) ++i;
  return i;
#endif
}

// A character that a string literal stores as the one byte it is: U+0001 to
// U+007F other than the double quote, the backslash and LF.
inline bool is_plain_string_char(uint16_t c) {
  return static_cast<uint16_t>(c - 1) < 0x7F && c != '"' && c != '\\' &&
         c != LF_CHAR;
}

// The first character that is no plain string character; string bodies
// are crossed eight characters a step.  In a block,
// c - 1 below 0x7F is a signed range test, under which every character of
// U+8001 and above is negative and U+0000 wraps to -1.
inline int32_t plain_string_end(const uint16_t* text, int32_t i) {
#if JDECLS_SSE2
  const __m128i one = _mm_set1_epi16(1);
  const __m128i below = _mm_set1_epi16(-1);
  const __m128i above = _mm_set1_epi16(0x7F);
  const __m128i quote = _mm_set1_epi16('"');
  const __m128i backslash = _mm_set1_epi16('\\');
  const __m128i lf = _mm_set1_epi16(LF_CHAR);
  for (;; i += 8) {
    __m128i v = load_block(text, i);
    __m128i off = _mm_sub_epi16(v, one);
    __m128i plain = _mm_and_si128(_mm_cmpgt_epi16(off, below),
                                  _mm_cmplt_epi16(off, above));
    __m128i special = _mm_or_si128(
        _mm_cmpeq_epi16(v, quote),
        _mm_or_si128(_mm_cmpeq_epi16(v, backslash), _mm_cmpeq_epi16(v, lf)));
    unsigned other = ~static_cast<unsigned>(
                         _mm_movemask_epi8(_mm_andnot_si128(special, plain))) &
                     0xFFFFu;
    if (other) return block_stop(i, other);
  }
#else
  while (is_plain_string_char(text[i])) ++i;
  return i;
#endif
}

#endif
