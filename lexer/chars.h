// The scanner's characters: the reserved values, the one class table of
// the ASCII characters, and the block scanners that find the end of a run
// in a line.
//
// The block scanners rely on the plain-line invariant, stated beside
// scan_line (lexer/char_input.h): each stops at a character that a line's
// last one (LF or EOF_CHAR) always is, so it never runs past the line, and
// a block may pass a plain line's end without a bounds test.  Each block
// scanner has a scalar twin with the same result, compiled where SSE2 is
// missing or when JDECLS_PORTABLE asks for it (the build option of that
// name).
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

// ---- ASCII classes ---------------------------------------------------------
// Named bits of char_classes.of[c]; every entry from 0x80 on is 0, so a
// byte of a multi-byte form is in no class.
constexpr uint8_t CHAR_BLANK = 1;  // blank, tab, form feed (keep a line blank)
// The controls that an identifier goes on over at level 25, leaving them
// out of its text: U+0000 to U+0008, U+000E to U+001B and U+007F.
constexpr uint8_t CHAR_IGNORABLE = 2;
constexpr uint8_t CHAR_IDENT = 4;  // A-Z, a-z, 0-9, `_`, `$`
// A byte that decodes to itself and neither begins an escape nor ends a
// line: ASCII other than the backslash, CR and LF.
constexpr uint8_t CHAR_PLAIN = 8;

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
  for (int c = 0x00; c <= 0x08; ++c) t.of[c] |= CHAR_IGNORABLE;
  for (int c = 0x0E; c <= 0x1B; ++c) t.of[c] |= CHAR_IGNORABLE;
  t.of[0x7F] |= CHAR_IGNORABLE;
  of(' ') |= CHAR_BLANK;
  of('\f') |= CHAR_BLANK;
  of('\t') |= CHAR_BLANK;
  return t;
}

inline constexpr char_class_table char_classes = make_char_classes();

// Whether the character c is an ASCII character of one of `kinds`.
inline bool in_char_class(uint16_t c, uint8_t kinds) {
  return c < 0x80 && (char_classes.of[c] & kinds) != 0;
}
inline bool in_char_class(uint8_t c, uint8_t kinds) {
  return (char_classes.of[c] & kinds) != 0;
}

inline bool is_blank(uint16_t c) { return c == ' ' || c == '\t' || c == '\f'; }
inline bool is_blank(uint8_t c) { return in_char_class(c, CHAR_BLANK); }

// ---- Block scanners ----------------------------------------------------------
// Each takes the characters of a finished line, as bytes (a plain line
// read straight from the input) or as 16-bit characters (a decoded line),
// and an index inside it, and returns the index of the first character
// from there on that ends its run.  A plain line's bytes are crossed
// sixteen at a time; a decoded line is rare enough for the plain loop.

#if JDECLS_SSE2
inline __m128i load_bytes(const uint8_t* text, int32_t i) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
}

// The index in the block at i of the first byte whose mask bit is set in
// `stop` (not zero).
inline int32_t block_stop(int32_t i, unsigned stop) {
  return i + static_cast<int32_t>(__builtin_ctz(stop));
}

inline unsigned byte_mask(__m128i v) {
  return static_cast<unsigned>(_mm_movemask_epi8(v));
}
#endif

// The first character that is no blank, tab or form feed.  Most runs
// between tokens are empty or one blank, so those two are settled before
// any block is loaded; indentation makes the longer runs.
template <class C>
[[gnu::always_inline]] inline int32_t blank_run_end(const C* text, int32_t i) {
  if (!is_blank(text[i])) return i;
  if (!is_blank(text[++i])) return i;
  while (is_blank(text[++i])) {
  }
  return i;
}

#if JDECLS_SSE2
// Indentation is crossed sixteen bytes a step.
template <>
[[gnu::always_inline]] inline int32_t blank_run_end(const uint8_t* text,
                                                    int32_t i) {
  if (!is_blank(text[i])) return i;
  if (!is_blank(text[++i])) return i;
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i form_feed = _mm_set1_epi8('\f');
  for (++i;; i += 16) {
    __m128i v = load_bytes(text, i);
    unsigned other = ~byte_mask(_mm_or_si128(
                         _mm_cmpeq_epi8(v, blank),
                         _mm_or_si128(_mm_cmpeq_epi8(v, tab),
                                      _mm_cmpeq_epi8(v, form_feed)))) &
                     0xFFFFu;
    if (other) return block_stop(i, other);
  }
}
#endif

// The first character that is no ASCII identifier character.
template <class C>
inline int32_t ascii_ident_end(const C* text, int32_t i) {
  while (in_char_class(text[i], CHAR_IDENT)) ++i;
  return i;
}

#if JDECLS_SSE2
// The bytes of v that are ASCII identifier characters, for bytes below
// 0x80 (a plain line's; what a block reads past its LF is never looked
// at).  A range low..high is one signed comparison once an addition has
// moved high to 0x7F, and letters are found by folding case: about half
// the operations of a pair of comparisons for each bound; with the first
// block apart from the loop, 5 % of the 1.1 level's instructions.
inline __m128i ident_bytes(__m128i v) {
  auto in_range = [](__m128i x, int low, int high) {
    __m128i moved = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x7F - high)));
    return _mm_cmpgt_epi8(moved,
                          _mm_set1_epi8(static_cast<char>(0x7E - (high - low))));
  };
  return _mm_or_si128(
      _mm_or_si128(in_range(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z'),
                   in_range(v, '0', '9')),
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')),
                   _mm_cmpeq_epi8(v, _mm_set1_epi8('$'))));
}

// The identifiers that go on past their first block.  Out of line: the
// first block, inlined in the parse loop, then takes its constants from
// memory instead of loading them into registers before a loop.
[[gnu::noinline]] inline int32_t ascii_ident_end_past_block(const uint8_t* text,
                                                            int32_t i) {
  for (;; i += 16) {
    unsigned other = ~byte_mask(ident_bytes(load_bytes(text, i))) & 0xFFFFu;
    if (other) return block_stop(i, other);
  }
}

// Most identifiers end inside their first block of sixteen.
template <>
inline int32_t ascii_ident_end(const uint8_t* text, int32_t i) {
  unsigned other = ~byte_mask(ident_bytes(load_bytes(text, i))) & 0xFFFFu;
  if (other) return block_stop(i, other);
  return ascii_ident_end_past_block(text, i + 16);
}
#endif

inline bool is_comment_stop(uint16_t c) {
  return c == '*' || c == LF_CHAR || c == EOF_CHAR;
}

// The first `*`, LF or EOF_CHAR of a decoded line: where a block comment's
// body may end.  (Plain lines are crossed by java_skip_plain_comment.)
inline int32_t comment_stop(const uint16_t* text, int32_t i) {
  while (!is_comment_stop(text[i])) ++i;
  return i;
}

// A character that ends a run of a string literal's body that nothing
// stores: the quote, the backslash and the line's last character.
inline bool is_string_body_stop(uint16_t c) {
  return c == '"' || c == '\\' || c == LF_CHAR || c == EOF_CHAR;
}

// The first such character of a decoded line from i on (its last one, LF
// or EOF_CHAR, always is): eight characters a step while a whole block
// lies before the line's end (`length`), whatever their value.
inline int32_t string_body_stop(const uint16_t* text, int32_t i,
                                int32_t length) {
#if JDECLS_SSE2
  const __m128i quote = _mm_set1_epi16('"');
  const __m128i backslash = _mm_set1_epi16('\\');
  const __m128i lf = _mm_set1_epi16(LF_CHAR);
  const __m128i eof = _mm_set1_epi16(static_cast<short>(EOF_CHAR));
  for (; i + 8 <= length; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    unsigned stop = byte_mask(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)),
        _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, eof))));
    if (stop) return i + static_cast<int32_t>(__builtin_ctz(stop)) / 2;
  }
#else
  (void)length;
#endif
  while (!is_string_body_stop(text[i])) ++i;
  return i;
}

// A character that a string literal stores as the one byte it is: U+0001 to
// U+007F other than the double quote, the backslash and LF.
inline bool is_plain_string_char(uint16_t c) {
  return static_cast<uint16_t>(c - 1) < 0x7F && c != '"' && c != '\\' &&
         c != LF_CHAR;
}

// The first character that is no plain string character.
template <class C>
inline int32_t plain_string_end(const C* text, int32_t i) {
  while (is_plain_string_char(text[i])) ++i;
  return i;
}

#if JDECLS_SSE2
// String bodies are crossed sixteen bytes a step.  A plain line holds only
// bytes from 1 to 0x7F, so its run ends at a quote, a backslash (one
// followed by a byte that begins no escape is plain) or its LF.
template <>
inline int32_t plain_string_end(const uint8_t* text, int32_t i) {
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i lf = _mm_set1_epi8(LF_CHAR);
  const __m128i backslash = _mm_set1_epi8('\\');
  for (;; i += 16) {
    __m128i v = load_bytes(text, i);
    unsigned stop = byte_mask(_mm_or_si128(
        _mm_cmpeq_epi8(v, quote),
        _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, backslash))));
    if (stop) return block_stop(i, stop);
  }
}

// A decoded line's string body, eight characters a step while a whole
// block lies before the line's end (`length`, its LF or EOF_CHAR last), the
// rest one by one: 1.2 % of the instructions at level 25, where a line with
// an escape or a CR is decoded.
inline int32_t plain_string_end(const uint16_t* text, int32_t i,
                                int32_t length) {
  // c - 1 < 0x7F unsigned is ((c - 1) ^ 0x8000) < (0x7F ^ 0x8000) signed.
  const __m128i one = _mm_set1_epi16(1);
  const __m128i flip = _mm_set1_epi16(-0x8000);
  const __m128i limit = _mm_set1_epi16(0x7F - 0x8000);
  const __m128i quote = _mm_set1_epi16('"');
  const __m128i backslash = _mm_set1_epi16('\\');
  const __m128i lf = _mm_set1_epi16(LF_CHAR);
  for (; i + 8 <= length; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    __m128i plain = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(v, one), flip), limit);
    __m128i special = _mm_or_si128(
        _mm_cmpeq_epi16(v, quote),
        _mm_or_si128(_mm_cmpeq_epi16(v, backslash), _mm_cmpeq_epi16(v, lf)));
    unsigned stop = byte_mask(_mm_or_si128(_mm_andnot_si128(plain, _mm_cmpeq_epi16(v, v)), special));
    if (stop) return i + static_cast<int32_t>(__builtin_ctz(stop)) / 2;
  }
  return plain_string_end(text, i);
}
#else
inline int32_t plain_string_end(const uint16_t* text, int32_t i, int32_t) {
  return plain_string_end(text, i);
}
#endif

#endif
