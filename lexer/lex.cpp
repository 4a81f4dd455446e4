// The token scanner: one token per call.  One flat switch over the first
// character of the token; each case is short and delegates to a helper.
// White space, identifiers and operators are read from the active line's
// characters in the form the line has (bytes of a plain line, or decoded
// 16-bit characters): the functions that do so are made for both forms,
// and java_lex picks one per line.  Numbers, literals and comments read
// through java_next_unicode.
#include <cstdio>
#include <cstring>

#include "base/diagnostics.h"
#include "base/memory.h"
#include "lexer/char_input.h"
#include "lexer/chars.h"
#include "lexer/scanner.h"
#include "lexer/scanner_parts.h"

namespace {

constexpr uint16_t CONTROL_Z = 0x1A;


// The rest of a line comment is the rest of its line: up to its LF in a
// plain record (which may hold more lines, and ends with an LF), or the
// rest of a decoded line, which ends with its LF or with EOF_CHAR.
void skip_line_comment() {
  scan_line* line = java_ctx()->active_line;
  if (line->bytes != nullptr) {
    const void* lf = memchr(line->bytes + line->next_index, '\n',
                            static_cast<size_t>(line->length - line->next_index));
    line->next_index = static_cast<int32_t>(
        static_cast<const uint8_t*>(lf) - line->bytes) + 1;
    return;
  }
  line->next_index = line->length;
  if (java_line_char(line, line->length - 1) == EOF_CHAR)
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
  java_ctx()->token_start = TOKEN_NONE;  // a comment is no token to place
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

// Between tokens a plain active line is never used up, so that the token
// loop reads its next character without a test of the line's end (a
// decoded line is tested; lex_in_line): a token that ends the line, its
// last LF, is a line end or a comment, after which lex_next looks, or one
// read out of line, which passes this.  When such a token took the LF of
// the line it ends in (a literal cut short by it), the LF is left unread,
// and the next token begins with it as any line end.
inline int plain_line_open(int code) {
  scan_line* line = java_ctx()->active_line;
  if (line->bytes != nullptr && line->next_index == line->length)
    --line->next_index;
  return code;
}

// Operator look-ahead: whether the character after the operator character
// just handed out is `next`, taken when it is.  A finished line ends with
// its only LF or EOF_CHAR, so an operator character is never the line's
// last, and the character after it is in the line.  Looking at it in place
// spares every operator the line-end test of java_next_unicode and the
// line-start test of java_unget_unicode, a few per cent of the scan.
template <class C>
inline bool next_is(scan_line* line, const C* text, uint16_t next) {
  if (text[line->next_index] != next) return false;
  ++line->next_index;
  return true;
}

template <class C>
inline int longer_if(scan_line* line, const C* text, uint16_t next,
                     int longer, int shorter) {
  return next_is(line, text, next) ? longer : shorter;
}

// Operators of the form c, cc and c= (`&`, `|`, `+`, `-`).
template <class C>
inline int doubled_or_assign(scan_line* line, const C* text, uint16_t first,
                             int doubled, int alone) {
  if (next_is(line, text, first)) return doubled;
  if (next_is(line, text, '=')) return ASSIGN_ANY_TK;
  return alone;
}

template <class C>
int lex_greater(scan_line* line, const C* text) {
  if (next_is(line, text, '=')) return GTE_TK;
  if (!next_is(line, text, '>')) return GT_TK;
  if (next_is(line, text, '=')) return ASSIGN_ANY_TK;
  if (!next_is(line, text, '>')) return SRS_TK;
  return longer_if(line, text, '=', ASSIGN_ANY_TK, ZRS_TK);
}

// `-`, `--`, `-=`, and at level 25 `->`.
template <class C>
int lex_minus(scan_line* line, const C* text) {
  int code = doubled_or_assign(line, text, '-', DECR_TK, MINUS_TK);
  if (code == MINUS_TK && java_ctx()->level == JAVA_LEVEL_25 &&
      next_is(line, text, '>'))
    return ARROW_TK;
  return code;
}

// `:`, and at level 25 `::`.
template <class C>
int lex_colon(scan_line* line, const C* text) {
  if (java_ctx()->level == JAVA_LEVEL_25 && next_is(line, text, ':'))
    return COLON_COLON_TK;
  return REL_CL_TK;
}

// `.`, a number that begins with `.` and a digit, and at level 25 `...`.
// The character after `.` is in the line (see next_is), and after `..`
// another one.
template <class C>
int lex_dot(scan_line* line, const C* text) {
  uint16_t next = text[line->next_index];
  if (next >= '0' && next <= '9') return plain_line_open(java_lex_number('.'));
  if (next == '.' && java_ctx()->level == JAVA_LEVEL_25 &&
      text[line->next_index + 1] == '.') {
    line->next_index += 2;
    return ELLIPSIS_TK;
  }
  return DOT_TK;
}

template <class C>
int lex_less(scan_line* line, const C* text) {
  if (next_is(line, text, '=')) return LTE_TK;
  if (next_is(line, text, '<'))
    return longer_if(line, text, '=', ASSIGN_ANY_TK, LS_TK);
  return LT_TK;
}

int keyword_token(const keyword_entry* entry, token_value* value) {
  value->keyword_kind = entry->token_code;
  return entry->token_code;
}

// A word of level 25's list (a code of JAVA25_TOKEN_LIST), whose text is
// built as an identifier's is: at level 1.1 it is one.
int level25_word(int code) {
  return java_ctx()->level == JAVA_LEVEL_25 ? code : ID_TK;
}

// The kept text of the ASCII identifier text[0 .. length): a plain line's
// is built where it stays, a decoded line's in the pool.
inline char* ascii_ident_text(const uint8_t* text, int32_t length) {
  return java_finish_ascii_text(text, length);
}
inline char* ascii_ident_text(const uint16_t* text, int32_t length) {
  java_append_ascii(text, length);
  scratch_pool_add_byte(0);
  return scratch_pool_finish();  // kept until the file's end
}

// Such a word.  Out of line: the identifiers' path, which is inlined in
// the parse loop, stays as short as it was.
template <class C>
[[gnu::noinline]] int ascii_level25_word(const C* text, int32_t length,
                                         int code, token_value* value) {
  value->id_text = ascii_ident_text(text, length);
  return level25_word(code);
}

// The code point at text[i] (not ASCII), a surrogate pair taken as one;
// *after is the index after it.  A high surrogate is never a line's last
// character, which is LF or EOF_CHAR, so text[i + 1] is in the line.
template <class C>
uint32_t code_point_at(const C* text, int32_t i, int32_t* after) {
  uint32_t c = text[i];
  *after = i + 1;
  if (c >= 0xD800 && c <= 0xDBFF) {
    uint32_t low = text[i + 1];
    if (low >= 0xDC00 && low <= 0xDFFF) {
      *after = i + 2;
      return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return c;
}

// Whether the wide character at text[i] (not ASCII) may start an
// identifier: at level 25 as the level-25 tables say; at level 1.1 any
// identifier character may (lex_wide_identifier sorts out the digits).
template <class C>
bool wide_ident_starts(const C* text, int32_t i) {
  if (java_ctx()->level != JAVA_LEVEL_25) return true;
  int32_t after;
  return java_ident25_start_wide(code_point_at(text, i, &after));
}

// The index after the wide character at text[i] (not ASCII, a surrogate
// pair as one at level 25) when it may go on an identifier, else i.
template <class C>
int32_t wide_ident_part_end(const C* text, int32_t i) {
  if (java_ctx()->level != JAVA_LEVEL_25)
    return java_ident_part_wide(text[i]) ? i + 1 : i;
  int32_t after;
  uint32_t cp = code_point_at(text, i, &after);
  return java_ident25_part_wide(cp) != IDENT25_NONE ? after : i;
}

// Appends the identifier character text[i .. after) as UTF-8 (U+0000 as
// C0 80); at level 25 an ignorable character is no part of the text.
// Whether it was left out.
template <class C>
bool append_wide_ident_char(const C* text, int32_t i, int32_t after) {
  if (java_ctx()->level != JAVA_LEVEL_25) {
    java_append_utf8(text[i]);
    return false;
  }
  int32_t end;
  uint32_t cp = code_point_at(text, i, &end);
  if (java_ident25_part_wide(cp) == IDENT25_IGNORABLE) return true;
  if (after == i + 1) {
    java_append_utf8(static_cast<uint16_t>(cp));
    return false;
  }
  scratch_pool_add_byte(static_cast<int>(0xF0 | (cp >> 18)));
  scratch_pool_add_byte(static_cast<int>(0x80 | ((cp >> 12) & 0x3F)));
  scratch_pool_add_byte(static_cast<int>(0x80 | ((cp >> 6) & 0x3F)));
  scratch_pool_add_byte(static_cast<int>(0x80 | (cp & 0x3F)));
  return false;
}

// Level 25: whether the ASCII character text[i], inside an identifier, is
// a control that the identifier goes on over.  A control-Z that ends the
// input ends it instead (text[i + 1] is in the line, as it is not the
// line's last character).
template <class C>
bool ignorable_control_at(const C* text, int32_t i) {
  if (!in_char_class(text[i], CHAR_IGNORABLE) || java_ctx()->level != JAVA_LEVEL_25)
    return false;
  return text[i] != CONTROL_Z || text[i + 1] != EOF_CHAR;
}

// Level 25: the code of an identifier whose text (`text`) left out
// ignorable characters.  A word split by them is still the word:
// `cl\u200Bass` is `class`, `rec\u007Ford` is `record`.
int split_word_code(const char* text, token_value* value) {
  const keyword_entry* entry =
      java_find_keyword(reinterpret_cast<const uint8_t*>(text),
                        static_cast<int>(strlen(text)));
  if (entry == nullptr) return ID_TK;
  if (entry->token_code <= LAST_TERMINAL_CODE)
    return keyword_token(entry, value);
  return entry->token_code;
}

// The character pushed back at next_index can start no token.  It is left
// unread, so the following call meets it again.
int invalid_character() {
  const scan_line* line = java_ctx()->active_line;
  const char* shown =
      java_char_display(java_line_char(line, line->next_index),
                        java_line_escaped(line, line->next_index));
  char message[64];
  snprintf(message, sizeof message, "Invalid character '%s' in input", shown);
  java_lex_complain(message, 1);
  java_ctx()->stopped_at_invalid = true;
  return 0;
}

// The identifier of a decoded line that begins at text[start] and whose
// first character that is no ASCII identifier character, at text[i], is a
// wide one or a control: the rest of lex_identifier.  Out of line, as rare
// as such identifiers are: the loop of the usual ones stays as it was.
template <class C>
[[gnu::noinline]] int lex_wide_identifier(scan_line* line, const C* text,
                                          int32_t start, int32_t i,
                                          token_value* value) {
  if (text[start] >= 0x80 && !wide_ident_starts(text, start)) {
    line->next_index = start;
    return invalid_character();
  }
  int code = ID_TK;
  bool all_ascii = true;
  bool left_out = false;  // an ignorable character is no part of the text
  int length = i - start;  // in bytes
  for (;;) {
    if (in_char_class(text[i], CHAR_IDENT)) {
      int32_t end = ascii_ident_end(text, i + 1);
      if (!all_ascii) java_append_ascii(text + i, end - i);
      length += end - i;
      i = end;
    } else if (text[i] >= 0x80) {
      int32_t after = wide_ident_part_end(text, i);
      if (after == i) break;
      // The ASCII run before the first wide character is still in the
      // line; from here on the length is no longer looked at.
      if (all_ascii) java_append_ascii(text + start, length);
      all_ascii = false;
      left_out |= append_wide_ident_char(text, i, after);
      i = after;
    } else if (i != start && ignorable_control_at(text, i)) {
      if (all_ascii) java_append_ascii(text + start, length);
      all_ascii = false;
      left_out = true;
      ++i;
    } else {
      break;
    }
  }
  line->next_index = i;
  if (all_ascii) {
    const keyword_entry* entry = java_find_keyword(text + start, length);
    if (entry != nullptr) {
      if (entry->token_code <= LAST_TERMINAL_CODE)
        return keyword_token(entry, value);
      code = level25_word(entry->token_code);
    }
    if (length == 0) return invalid_character();
    java_append_ascii(text + start, length);
  }
  scratch_pool_add_byte(0);
  char* id_text = scratch_pool_finish();  // kept until the file's end
  if (left_out) {
    code = split_word_code(id_text, value);
    if (code != ID_TK && code <= LAST_TERMINAL_CODE) return code;
  }
  // The digits 0-9 begin numbers, so an identifier that has a character
  // starts well unless it starts with a digit of another block.
  uint16_t first = text[start];
  if (first >= 0x80 && java_digit_block_char(first)) return invalid_character();
  value->id_text = id_text;
  return code;
}

// An identifier or keyword, whose first character is text[start], handed
// out already; also where every character that starts no other token ends
// up (the run of identifier characters is then empty or begins with a
// digit-block character).  The identifier ends inside the line, before its
// LF or EOF_CHAR, so it is read from the line by index; the character
// after it is left unread.  A word of ASCII characters is looked up where
// it is, in the line: only an identifier's text is built in the pool.
template <bool IN_PLACE, class C>
[[gnu::always_inline]] inline int lex_identifier(scan_line* line,
                                                 const C* text, int32_t start,
                                                 token_value* value) {
  // Most identifiers are one run of ASCII identifier characters.  A plain
  // line is ASCII, and at level 25 holds no control that an identifier
  // goes on over, so its identifier always is.
  int32_t end = ascii_ident_end(text, start);
  if constexpr (sizeof(C) == 2) {
    if (text[end] >= 0x80 ||
        (end != start && in_char_class(text[end], CHAR_IGNORABLE)))
      return lex_wide_identifier(line, text, start, end, value);
  }
  line->next_index = end;
  const keyword_entry* entry;
  if constexpr (sizeof(C) == 1)
    entry = java_find_line_keyword(text + start, end - start);
  else
    entry = java_find_keyword(text + start, end - start);
  if (entry != nullptr) {
    if (entry->token_code <= LAST_TERMINAL_CODE)
      return keyword_token(entry, value);
    return ascii_level25_word(text + start, end - start, entry->token_code,
                              value);
  }
  if (end == start) return invalid_character();
  if constexpr (IN_PLACE && sizeof(C) == 1) {
    // Where it starts in the file: most identifiers' texts are never read,
    // and java_id_text builds one when it is (3.4 % of the instructions
    // at level 25).
    value->id_text = const_cast<char*>(reinterpret_cast<const char*>(text + start));
  } else {
    value->id_text = ascii_ident_text(text + start, end - start);
  }
  return ID_TK;
}

constexpr int LOOK_AGAIN = -1;

// The token that starts in the active line at or after text[at], the first
// character not handed out, or LOOK_AGAIN when the line ended first (its LF
// is white space too, and the run goes on in the next line), a comment
// was consumed, or the line, a decoded one, was used up already.  Blanks, the line's end, control-Z and comments are cases
// of the one switch over the token's first character, not tests before
// it: a token that follows no blank then costs no test at all, the others
// one dispatch more: 3 % of the instructions at either level.
template <bool IN_PLACE, class C>
[[gnu::always_inline]] inline int lex_in_line(scan_line* line, const C* text,
                                              int32_t at, token_value* value) {
  if constexpr (sizeof(C) == 2) {
    if (at == line->length) return LOOK_AGAIN;
  }
  for (;;) {
    uint16_t c = text[at];
    line->next_index = at + 1;
    // Where a token begins, if one does: a line end or a comment is
    // followed by another look that sets it again, and the end of input
    // has no start.
    java_ctx()->token_start = at;
    // A plain line holds no EOF_CHAR.
    if constexpr (sizeof(C) == 2) {
      if (c == EOF_CHAR) return 0;
    }
    switch (c) {
      // The controls below the tab start no token, at either level (level
      // 25 drops them inside identifiers only); as cases of their own they
      // start the jump table at 0, which spares the subtraction before it.
      case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05:
      case 0x06: case 0x07: case 0x08:
        line->next_index = at;
        return invalid_character();
      case ' ': case '\t': case '\f':
        at = blank_run_end(text, at + 1);
        continue;
      case LF_CHAR:
        // A plain record holds more lines: the next one, and the blanks
        // that indent it, are read on here rather than through lex_next's
        // line test and another dispatch (the LF of a decoded line is its
        // last character).
        if constexpr (sizeof(C) == 1) {
          if (at + 1 != line->length) {
            at = blank_run_end(text, at + 1);
            continue;
          }
        }
        return LOOK_AGAIN;
      case CONTROL_Z:
        // Only a control-Z that ends the input is taken as the end.
        if (java_next_unicode() == EOF_CHAR) return 0;
        java_unget_unicode();
        return lex_identifier<IN_PLACE>(line, text, at, value);
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        return plain_line_open(java_lex_number(c));
      case '.': return lex_dot(line, text);
      case '\'': return plain_line_open(java_lex_char_literal());
      case '"':
        return plain_line_open(IN_PLACE ? java_skip_string_literal()
                                        : java_lex_string_literal());
      case '(': return OP_TK;
      case ')': return CP_TK;
      case '{': return OCB_TK;
      case '}': return CCB_TK;
      case '[': return OSB_TK;
      case ']': return CSB_TK;
      case ';': return SC_TK;
      case ',': return C_TK;
      case '?': return REL_QM_TK;
      case ':': return lex_colon(line, text);
      case '~': return NOT_TK;
      case '=': return longer_if(line, text, '=', EQ_TK, ASSIGN_TK);
      case '!': return longer_if(line, text, '=', NEQ_TK, NEG_TK);
      case '>': return lex_greater(line, text);
      case '<': return lex_less(line, text);
      case '&': return doubled_or_assign(line, text, c, BOOL_AND_TK, AND_TK);
      case '|': return doubled_or_assign(line, text, c, BOOL_OR_TK, OR_TK);
      case '+': return doubled_or_assign(line, text, c, INCR_TK, PLUS_TK);
      case '-': return lex_minus(line, text);
      case '*': return longer_if(line, text, '=', ASSIGN_ANY_TK, MULT_TK);
      case '/':
        if (skip_comment()) return LOOK_AGAIN;
        return longer_if(line, text, '=', ASSIGN_ANY_TK, DIV_TK);
      case '^': return longer_if(line, text, '=', ASSIGN_ANY_TK, XOR_TK);
      case '%': return longer_if(line, text, '=', ASSIGN_ANY_TK, REM_TK);
      case '@':
        if (java_ctx()->level == JAVA_LEVEL_25) return AT_TK;
        line->next_index = at;  // at level 1.1 it starts no token
        return invalid_character();
      default: return lex_identifier<IN_PLACE>(line, text, at, value);
    }
  }
}

// java_lex, java_lex25, java_lex_ahead and java_lex_order, each with its
// own copy of the loop.
// A line is read where the active one is used up: after a look that
// returned LOOK_AGAIN only (see plain_line_open).
// IN_PLACE: a plain line's identifier is handed out as where it starts in
// the file (java_id_text), and a string literal's text is built nowhere.
template <bool IN_PLACE>
[[gnu::always_inline]] inline int lex_next(token_value* value) {
  for (;;) {
    scan_line* line = java_ctx()->active_line;
    int32_t at = line->next_index;
    int code = line->bytes != nullptr
                   ? lex_in_line<IN_PLACE>(line, line->bytes, at, value)
                   : lex_in_line<IN_PLACE>(line, line->text, at, value);
    if (code != LOOK_AGAIN) return code;
    line = java_ctx()->active_line;
    if (line->next_index == line->length) {
      java_ctx()->token_start = TOKEN_NONE;  // no token begun yet
      java_read_line();
    }
  }
}

// GCC would fold the identical entries below into one, and their
// callers would share one copy of the loop again.
#if defined(__GNUC__) && !defined(__clang__)
#define JDECLS_KEEP_APART [[gnu::no_icf]]
#else
#define JDECLS_KEEP_APART
#endif

}  // namespace

int java_lex(token_value* value) { return lex_next<false>(value); }

JDECLS_KEEP_APART int java_lex25(token_value* value) {
  return lex_next<true>(value);
}

JDECLS_KEEP_APART int java_lex_placed(token_value* value) {
  return lex_next<false>(value);
}

JDECLS_KEEP_APART int java_lex_ahead(token_value* value) {
  return lex_next<true>(value);
}

JDECLS_KEEP_APART int java_lex_order(token_value* value) {
  return lex_next<true>(value);
}

// An identifier in place begins in the file's bytes; a built text is a
// kept block or a static text, never among them.
static bool in_place(const char* id_text) {
  auto at = reinterpret_cast<uintptr_t>(id_text);
  auto bytes = reinterpret_cast<uintptr_t>(run->input.file.bytes);
  return at >= bytes && at - bytes < run->input.file.size;
}

char* java_id_text(char* id_text) {
  if (!in_place(id_text)) return id_text;
  const auto* text = reinterpret_cast<const uint8_t*>(id_text);
  return java_finish_ascii_text(text, ascii_ident_end(text, 0));
}

bool java_id_is(const char* id_text, const char* word) {
  if (!in_place(id_text)) return strcmp(id_text, word) == 0;
  const auto* text = reinterpret_cast<const uint8_t*>(id_text);
  size_t length = static_cast<size_t>(ascii_ident_end(text, 0));
  return strlen(word) == length && memcmp(id_text, word, length) == 0;
}
