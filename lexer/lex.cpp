// The token scanner: one token per call.  One flat switch over the first
// character of the token; each case is short and delegates to a helper.
// Characters come from the inline reader of char_input.h, so the loops over
// white space, comments and identifiers run without calls.
#include <cstdio>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/memory.h"
#include "lexer/char_input.h"
#include "lexer/chars.h"
#include "lexer/scanner.h"
#include "lexer/scanner_parts.h"

namespace {

constexpr uint16_t CONTROL_Z = 0x1A;


// Hands out white space and returns the first character that is not: the
// same as reading them one by one, since the LF that ends a line is taken
// after the run of blanks, tabs and form feeds before it, and the run goes
// on in the next line.
uint16_t skip_white_space() {
  for (;;) {
    scan_line* line = ctxp->active_line;
    if (line == nullptr || line->next_index == line->length) {
      uint16_t c = java_next_unicode();
      if (!in_char_class(c, CHAR_BLANK | CHAR_LF)) return c;
      continue;
    }
    int32_t i = blank_run_end(line->text, line->next_index);
    uint16_t c = line->text[i];
    line->next_index = i + 1;
    if (c != LF_CHAR) return c;
  }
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

// Operator look-ahead: whether the character after the operator character
// just handed out is `next`, taken when it is.  A finished line ends with
// its only LF or EOF_CHAR, so an operator character is never the line's
// last, and the character after it is in the line.  Looking at it in place
// spares every operator the line-end test of java_next_unicode and the
// line-start test of java_unget_unicode, a few per cent of the scan.
inline bool next_is(scan_line* line, uint16_t next) {
  if (line->text[line->next_index] != next) return false;
  ++line->next_index;
  return true;
}

inline int longer_if(scan_line* line, uint16_t next, int longer, int shorter) {
  return next_is(line, next) ? longer : shorter;
}

// Operators of the form c, cc and c= (`&`, `|`, `+`, `-`).
inline int doubled_or_assign(scan_line* line, uint16_t first, int doubled,
                             int alone) {
  if (next_is(line, first)) return doubled;
  if (next_is(line, '=')) return ASSIGN_ANY_TK;
  return alone;
}

int lex_greater(scan_line* line) {
  if (next_is(line, '=')) return GTE_TK;
  if (!next_is(line, '>')) return GT_TK;
  if (next_is(line, '=')) return ASSIGN_ANY_TK;
  if (!next_is(line, '>')) return SRS_TK;
  return longer_if(line, '=', ASSIGN_ANY_TK, ZRS_TK);
}

int lex_less(scan_line* line) {
  if (next_is(line, '=')) return LTE_TK;
  if (next_is(line, '<')) return longer_if(line, '=', ASSIGN_ANY_TK, LS_TK);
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

// An identifier or keyword; also where every character that starts no
// other token ends up (the run of identifier characters is then empty or
// begins with a digit-block character).  Runs of ASCII identifier
// characters are taken from the line in one step, wider characters one at
// a time; the character after the identifier is left unread.
int lex_identifier(uint16_t first, token_value* value) {
  uint16_t c = first;  // handed out already
  bool all_ascii = true;
  int length = 0;  // in bytes
  for (;;) {
    if (in_char_class(c, CHAR_IDENT)) {
      scan_line* line = ctxp->active_line;
      int32_t start = line->next_index - 1;
      int32_t end = ascii_ident_end(line->text, line->next_index);
      java_append_ascii(line->text + start, end - start);
      length += end - start;
      line->next_index = end;
      if (line->text[end] < 0x80) break;  // no identifier character
      c = java_next_unicode();
    } else if (c >= 0x80 && java_ident_part_wide(c)) {
      java_append_utf8(c);
      length += c < 0x800 ? 2 : 3;  // the bytes appended for c >= U+0080
      all_ascii = false;
      c = java_next_unicode();
    } else {
      java_unget_unicode();
      break;
    }
  }
  scratch_pool_add_byte(0);
  char* text = scratch_pool_finish();
  if (all_ascii) {
    const keyword_entry* entry = java_find_keyword(text, length);
    if (entry != nullptr) return keyword_token(entry, value);
  }
  // The digits 0-9 begin numbers, so an identifier that has a character
  // starts well unless it starts with a digit of another block.
  if (length == 0 || (first >= 0x80 && java_digit_block_char(first)))
    return invalid_character();
  size_t size = static_cast<size_t>(length) + 1;
  value->id_text = static_cast<char*>(memcpy(alloc_kept(size), text, size));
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
