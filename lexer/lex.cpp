// The token scanner: one token per call.  One flat switch over the first
// character of the token; each case is short and delegates to a helper.
// Characters come from the inline reader of char_input.h, so the loops over
// white space, comments and identifiers run without calls.
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "driver/diagnostics.h"
#include "driver/memory.h"
#include "lexer/char_input.h"
#include "lexer/lex_rules.h"
#include "lexer/scanner.h"

namespace {

constexpr uint16_t CONTROL_Z = 0x1A;

// Classes of ASCII characters.  IDENT_PART: A-Z, a-z, 0-9, _ and $.
// WHITE: blank, tab, form feed and LF.
constexpr uint8_t IDENT_PART = 1;
constexpr uint8_t WHITE = 2;

struct ascii_class_table {
  uint8_t of[128];
};

constexpr ascii_class_table make_ascii_classes() {
  ascii_class_table t{};
  for (int c = 'a'; c <= 'z'; ++c) t.of[c] = t.of[c - 'a' + 'A'] = IDENT_PART;
  for (int c = '0'; c <= '9'; ++c) t.of[c] = IDENT_PART;
  // Subscripts as unsigned char: a plain char subscript draws warnings.
  auto of = [&t](char c) -> uint8_t& { return t.of[static_cast<uint8_t>(c)]; };
  of('_') = of('$') = IDENT_PART;
  of(' ') = of('\t') = of('\f') = of('\n') = WHITE;
  return t;
}

constexpr ascii_class_table ascii_classes = make_ascii_classes();

inline bool in_ascii_class(uint16_t c, uint8_t kind) {
  return c < 0x80 && (ascii_classes.of[c] & kind);
}

inline bool is_ident_char(uint16_t c) {
  return c < 0x80 ? (ascii_classes.of[c] & IDENT_PART) != 0
                  : java_ident_part_wide(c);
}

bool is_ident_start(uint16_t c) {
  if (c < 0x80) return in_ascii_class(c, IDENT_PART) && !(c >= '0' && c <= '9');
  return java_ident_part_wide(c) && !java_digit_block_char(c);
}

inline bool is_blank(uint16_t c) { return c == ' ' || c == '\t' || c == '\f'; }

// The index of the first character from text[i] on that is no blank, tab
// or form feed.  The LF or EOF_CHAR that ends a finished line is none, so
// the scan stops inside the line, and the line's slack makes every block of
// eight that starts in it readable.  Most runs between tokens are empty or
// one blank, so those two are settled before any block is loaded.
[[gnu::always_inline]] inline int32_t blank_run_end(const uint16_t* text,
                                                int32_t i) {
  if (!is_blank(text[i])) return i;
  if (!is_blank(text[++i])) return i;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi16(' ');
  const __m128i tab = _mm_set1_epi16('\t');
  const __m128i form_feed = _mm_set1_epi16('\f');
  for (++i;; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                         _mm_cmpeq_epi16(v, blank),
                         _mm_or_si128(_mm_cmpeq_epi16(v, tab),
                                      _mm_cmpeq_epi16(v, form_feed))))) &
                     0xFFFFu;
    if (other) return i + static_cast<int32_t>(__builtin_ctz(other) / 2);
  }
#else
  while (is_blank(text[++i])) {
  }
  return i;
#endif
}

// Hands out white space and returns the first character that is not: the
// same as reading them one by one, since the LF that ends a line is taken
// after the run of blanks, tabs and form feeds before it, and the run goes
// on in the next line.
uint16_t skip_white_space() {
  for (;;) {
    scan_line* line = ctxp->active_line;
    if (line == nullptr || line->next_index == line->length) {
      uint16_t c = java_next_unicode();
      if (!in_ascii_class(c, WHITE)) return c;
      continue;
    }
    int32_t i = blank_run_end(line->text, line->next_index);
    uint16_t c = line->text[i];
    line->next_index = i + 1;
    if (c != LF_CHAR) return c;
  }
}

#if defined(__SSE2__)
// Two bits per character: set for the ASCII identifier characters among
// the eight of v.  Letters are found by folding case and a signed range
// test, under which every character of U+8000 and above is negative.  A
// bit must never be set for another character; a missing one would only
// end a run early, and the identifier loop would take up the rest.
inline unsigned ascii_ident_bits(__m128i v) {
  auto in_range = [](__m128i x, int16_t low, int16_t count) {
    __m128i off = _mm_sub_epi16(x, _mm_set1_epi16(low));
    return _mm_and_si128(_mm_cmpgt_epi16(off, _mm_set1_epi16(-1)),
                         _mm_cmplt_epi16(off, _mm_set1_epi16(count)));
  };
  __m128i letter = in_range(_mm_or_si128(v, _mm_set1_epi16(0x20)), 'a', 26);
  __m128i digit = in_range(v, '0', 10);
  __m128i sign = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('_')),
                              _mm_cmpeq_epi16(v, _mm_set1_epi16('$')));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), sign)));
}
#endif

// The ASCII identifier characters of the active line from `start` on: the
// index of the first character that is none.  The LF or EOF_CHAR that ends
// a finished line bounds the loop, and the line's slack makes every block
// of eight that starts before it readable.
int32_t ascii_ident_end(const scan_line* line, int32_t start) {
  const uint16_t* text = line->text;
  int32_t i = start;
#if defined(__SSE2__)
  for (;; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    unsigned other = ~ascii_ident_bits(v) & 0xFFFFu;
    if (other) return i + static_cast<int32_t>(__builtin_ctz(other) / 2);
  }
#else
  while (in_ascii_class(text[i], IDENT_PART)) ++i;
  return i;
#endif
}

// Appends text[start .. end) of the line, all ASCII identifier characters,
// to the scratch-pool object in one step: one byte each, as
// java_append_utf8 would append them.  Blocks of eight are narrowed at a
// time; what a block writes beyond the run is room of the pool, not part of
// the object.
void append_ascii_run(const scan_line* line, int32_t start, int32_t end) {
  int n = end - start;
#if defined(__SSE2__)
  obstack_make_room(&scratch_pool, n + 8);
  char* to = static_cast<char*>(obstack_next_free(&scratch_pool));
  for (int k = 0; k < n; k += 8) {
    __m128i v = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(line->text + start + k));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + k),
                     _mm_packus_epi16(v, v));
  }
#else
  obstack_make_room(&scratch_pool, n);
  char* to = static_cast<char*>(obstack_next_free(&scratch_pool));
  for (int k = 0; k < n; ++k) to[k] = static_cast<char>(line->text[start + k]);
#endif
  obstack_blank_fast(&scratch_pool, n);
}

// The rest of a line comment is the rest of the active line, which ends
// with its LF or with EOF_CHAR: consume it in one step.
void skip_line_comment() {
  scan_line* line = ctxp->active_line;
  line->next_index = line->length;
  if (line->text[line->length - 1] == EOF_CHAR)
    java_lex_complain("Comment not terminated at end of input", 0);
}

// After `/`: 1 when a comment was consumed, 0 when `/` begins an operator
// (the character after it is pushed back).
int skip_comment() {
  uint16_t c = java_next_unicode();
  if (c == '/') {
    skip_line_comment();
    return 1;
  }
  if (c != '*') {
    java_unget_unicode();
    return 0;
  }
  c = java_next_unicode();
  if (c != '*') {
    java_skip_comment_rest(c);
    return 1;
  }
  c = java_next_unicode();
  if (c == '/') return 1;  // `/**/`
  // The rest is skipped from the next character: restarting from the one
  // after `/**` would let a `*` there pair with any later `/`.
  if (!java_scan_doc_comment(c)) java_skip_comment_rest(java_next_unicode());
  return 1;
}

// The first character of the token, after white space and comments.
uint16_t token_start() {
  for (;;) {
    uint16_t c = skip_white_space();
    if (c == CONTROL_Z) {
      // Only a control-Z that ends the input is taken as the end.
      if (java_next_unicode() == EOF_CHAR) return EOF_CHAR;
      java_unget_unicode();
    }
    if (c == '/' && skip_comment()) continue;
    return c;
  }
}

// Operator look-ahead.  The character handed out last is an operator
// character, so neither LF nor EOF_CHAR: a finished line ends with its only
// LF or EOF_CHAR, so the line holds at least one more character, and the
// one handed out can be pushed back.  Reading and pushing back are then
// bare index moves, as java_next_unicode and java_unget_unicode would make
// them.
inline uint16_t next_on_line(scan_line* line) {
  return line->text[line->next_index++];
}

// The operator is `c` followed by `next` if that is what comes; otherwise
// the character read is pushed back.
inline int longer_if(scan_line* line, uint16_t next, int longer, int shorter) {
  if (next_on_line(line) == next) return longer;
  --line->next_index;
  return shorter;
}

// Operators of the form c, cc and c= (`&`, `|`, `+`, `-`).
inline int doubled_or_assign(scan_line* line, uint16_t first, int doubled,
                             int alone) {
  uint16_t c = next_on_line(line);
  if (c == first) return doubled;
  if (c == '=') return ASSIGN_ANY_TK;
  --line->next_index;
  return alone;
}

int lex_greater(scan_line* line) {
  uint16_t c = next_on_line(line);
  if (c == '=') return GTE_TK;
  if (c != '>') {
    --line->next_index;
    return GT_TK;
  }
  c = next_on_line(line);
  if (c == '=') return ASSIGN_ANY_TK;
  if (c != '>') {
    --line->next_index;
    return SRS_TK;
  }
  return longer_if(line, '=', ASSIGN_ANY_TK, ZRS_TK);
}

int lex_less(scan_line* line) {
  uint16_t c = next_on_line(line);
  if (c == '=') return LTE_TK;
  if (c == '<') return longer_if(line, '=', ASSIGN_ANY_TK, LS_TK);
  --line->next_index;
  return LT_TK;
}

int keyword_token(const keyword_entry* entry, token_value* value) {
  int code = entry->token_code;
  if ((code >= PUBLIC_TK && code <= NATIVE_TK) || code == ABSTRACT_TK) {
    value->modifier_code = code;
    return MODIFIER_TK;
  }
  if (code >= BYTE_TK && code <= CHAR_TK) return INTEGRAL_TK;
  if (code == FLOAT_TK || code == DOUBLE_TK) return FP_TK;
  if (code == TRUE_TK || code == FALSE_TK) return BOOL_LIT_TK;
  return code;
}

// The character pushed back at next_index can start no token.  It is left
// unread, so the following call meets it again.
int invalid_character() {
  const scan_line* line = ctxp->active_line;
  const char* shown = java_char_display(line->text[line->next_index],
                                        line->from_escape[line->next_index]);
  char message[64];
  snprintf(message, sizeof message, "Invalid character '%s' in input", shown);
  java_lex_complain(message, 1);
  return 0;
}

// A kept copy of an all-ASCII text of `length` bytes (at least one) and its
// zero byte: what strdup_checked would make, since the text has one byte
// per character.  Up to 32 bytes are copied in two overlapping moves.
inline char* kept_ascii_copy(const char* text, int length) {
  size_t size = static_cast<size_t>(length) + 1;
  char* copy = static_cast<char*>(alloc_kept(size));
  if (size > 16 && size <= 32) {
    memcpy(copy, text, 16);
    memcpy(copy + size - 16, text + size - 16, 16);
  } else if (size >= 8 && size <= 16) {
    memcpy(copy, text, 8);
    memcpy(copy + size - 8, text + size - 8, 8);
  } else if (size >= 4 && size < 8) {
    memcpy(copy, text, 4);
    memcpy(copy + size - 4, text + size - 4, 4);
  } else if (size < 4) {
    memcpy(copy, text, 2);
    memcpy(copy + size - 2, text + size - 2, 2);
  } else {
    memcpy(copy, text, size);
  }
  return copy;
}

// The identifier or keyword whose characters are text[start .. end) of the
// line, all ASCII identifier characters and the first handed out already,
// when text[end] is below U+0080 and so ends the run: the same pool text,
// push-back and result as the identifier loop.  The first character is no
// digit (digits begin numbers), so it starts an identifier.
int lex_ascii_word(scan_line* line, int32_t start, int32_t end,
                   token_value* value) {
  int length = end - start;
  append_ascii_run(line, start, end);
#if defined(__SSE2__)
  // The run's blocks made room for eight bytes more than the run.
  obstack_1grow_fast(&scratch_pool, 0);
#else
  scratch_pool_add_byte(0);
#endif
  char* text = scratch_pool_finish();
  line->next_index = end;  // text[end] is pushed back
  const keyword_entry* entry = java_find_keyword(text, length);
  if (entry != nullptr) return keyword_token(entry, value);
  value->id_text = kept_ascii_copy(text, length);
  return ID_TK;
}

// An identifier or keyword; also where every character that starts no
// other token ends up (the run of identifier characters is then empty or
// begins with a digit-block character).
int lex_identifier(uint16_t first, token_value* value) {
  if (in_ascii_class(first, IDENT_PART)) {
    scan_line* line = ctxp->active_line;
    int32_t end = ascii_ident_end(line, line->next_index);
    if (line->text[end] < 0x80)
      return lex_ascii_word(line, line->next_index - 1, end, value);
  }
  uint16_t c = first;
  bool all_ascii = true;
  int length = 0;
  while (is_ident_char(c)) {
    if (c < 0x80) {
      // A run of ASCII identifier characters, the one read included, is
      // taken from the line directly.
      scan_line* line = ctxp->active_line;
      int32_t start = line->next_index - 1;
      int32_t end = ascii_ident_end(line, line->next_index);
      append_ascii_run(line, start, end);
      length += end - start;
      line->next_index = end + 1;
      c = line->text[end];
    } else {
      java_append_utf8(c);
      ++length;
      all_ascii = false;
      c = java_next_unicode();
    }
  }
  scratch_pool_add_byte(0);
  char* text = scratch_pool_finish();
  java_unget_unicode();
  if (all_ascii) {
    const keyword_entry* entry = java_find_keyword(text, length);
    if (entry != nullptr) return keyword_token(entry, value);
  }
  if (!is_ident_start(first)) return invalid_character();
  if (all_ascii) {
    value->id_text = kept_ascii_copy(text, length);
  } else {
    value->id_text = strdup_checked(text);
  }
  return ID_TK;
}

// The token that begins with c, the character handed out at text[at] of
// the active line: its start column, then the branch for it.
[[gnu::always_inline]] inline int lex_token(uint16_t c, scan_line* line,
                                            int32_t at, token_value* value) {
  ctxp->elc.col = java_column_at(line, at);
  if (ctxp->elc.col < 0) report_fatal("ctxp->elc.col < 0 - java_lex");

  switch (c) {
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
    case '.': return java_lex_number(c);
    case '\'': return java_lex_char_literal();
    case '"': return java_lex_string_literal();
    case '(': return OP_TK;
    case ')': return CP_TK;
    case '{': return OCB_TK;
    case '}': return CCB_TK;
    case '[': return OSB_TK;
    case ']': return CSB_TK;
    case ';': return SC_TK;
    case ',': return C_TK;
    case '?': return REL_QM_TK;
    case ':': return REL_CL_TK;
    case '~': return NOT_TK;
    case '=': return longer_if(line, '=', EQ_TK, ASSIGN_TK);
    case '!': return longer_if(line, '=', NEQ_TK, NEG_TK);
    case '>': return lex_greater(line);
    case '<': return lex_less(line);
    case '&': return doubled_or_assign(line, c, BOOL_AND_TK, AND_TK);
    case '|': return doubled_or_assign(line, c, BOOL_OR_TK, OR_TK);
    case '+': return doubled_or_assign(line, c, INCR_TK, PLUS_TK);
    case '-': return doubled_or_assign(line, c, DECR_TK, MINUS_TK);
    case '*': return longer_if(line, '=', ASSIGN_ANY_TK, MULT_TK);
    case '/': return longer_if(line, '=', ASSIGN_ANY_TK, DIV_TK);
    case '^': return longer_if(line, '=', ASSIGN_ANY_TK, XOR_TK);
    case '%': return longer_if(line, '=', ASSIGN_ANY_TK, REM_TK);
    default: return lex_identifier(c, value);
  }
}

}  // namespace

int java_lex(token_value* value) {
  uint16_t c = token_start();
  if (c == EOF_CHAR) return 0;
  scan_line* line = ctxp->active_line;
  return lex_token(c, line, line->next_index - 1, value);
}
