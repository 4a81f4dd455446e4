// The literal branches of the token scanner.  They only delimit literals
// and report malformed ones: no value is computed, every complaint is made
// with column offset 0, and every branch still returns its token.
#include "base/memory.h"
#include "lexer/char_input.h"
#include "lexer/chars.h"
#include "lexer/scanner_parts.h"
#include "lexer/tokens.h"

namespace {

bool is_digit(uint16_t c) { return c >= '0' && c <= '9'; }
bool is_octal(uint16_t c) { return c >= '0' && c <= '7'; }
bool is_hex(uint16_t c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_letter(uint16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_radix_digit(uint16_t c, int radix) {
  return radix == 16 ? is_hex(c) : radix == 8 ? is_octal(c) : is_digit(c);
}
bool is_fp_suffix(uint16_t c) {
  return c == 'f' || c == 'F' || c == 'd' || c == 'D';
}

void complain(const char* message) { java_lex_complain(message, 0); }

// The character after the one just read, without reading it.  A finished
// line ends with its terminator, so after a `.` there is always one.
uint16_t peek_next() {
  const scan_line* line = java_ctx()->active_line;
  return line->next_index < line->length
             ? java_line_char(line, line->next_index)
             : 0;
}

// The run of plain string characters that begins with the one just handed
// out, appended in one step; hands out the character after it as well and
// returns that.  The same as reading and appending them one by one: each
// appends its own byte, and the line's final LF or EOF_CHAR ends the run.
uint16_t take_plain_string_run() {
  scan_line* line = java_ctx()->active_line;
  return java_with_line_text(line, [line](auto text) -> uint16_t {
    int32_t start = line->next_index - 1;
    int32_t end;
    if constexpr (sizeof *text == 2)
      end = plain_string_end(text, line->next_index, line->length);
    else
      end = plain_string_end(text, line->next_index);
    java_append_ascii(text + start, end - start);
    line->next_index = end + 1;
    return text[end];
  });
}

enum fp_stage { FP_INTEGER, FP_FRACTION, FP_EXPONENT, FP_SIGN, FP_SUFFIX };

// The floating-point part, entered at the first of `.`, `e`, `E`, `d`, `D`,
// `f`, `F` after the digits.  The stage stays at exponent while its digits
// are read, so a sign is taken after exponent digits too: `1e5+3` is one.
int lex_fp_part(uint16_t c, int radix, int digit_count) {
  if (radix != 10) complain("Can't express non-decimal FP literal");
  fp_stage stage = FP_INTEGER;
  bool exponent_seen = false;
  bool digit_seen = digit_count > 0;
  for (;;) {
    if (c == '.') {
      if (stage > FP_INTEGER) {
        complain("Invalid character in FP literal");
      } else {
        stage = FP_FRACTION;
        c = java_next_unicode();
      }
    }
    if (c == 'e' || c == 'E') {
      if (stage > FP_FRACTION) {
        complain("Invalid character in FP literal");
      } else {
        if (!digit_seen) complain("Invalid FP literal");
        exponent_seen = true;
        digit_seen = false;
        stage = FP_EXPONENT;
        c = java_next_unicode();
      }
    }
    if (is_fp_suffix(c)) stage = FP_SUFFIX;
    if ((c == '+' || c == '-') && stage == FP_EXPONENT) {
      stage = FP_SIGN;
      c = java_next_unicode();
    }
    if (stage == FP_SUFFIX || !is_digit(c)) break;
    digit_seen = true;
    c = java_next_unicode();
  }
  if (stage != FP_SUFFIX) java_unget_unicode();
  if (exponent_seen && !digit_seen) complain("Invalid FP literal");
  return FP_LIT_TK;
}

// After the digits of an integer literal: the suffix, or a complaint about
// the character that stopped them, which is then part of the literal.
int lex_integer_end(uint16_t c, int radix, int digit_count) {
  if (c == 'L' || c == 'l') {
  } else if (radix == 16 && is_letter(c)) {
    complain("Digit out of range in hexadecimal literal");
  } else if (radix == 8 && is_digit(c)) {
    complain("Digit out of range in octal literal");
  } else if (radix == 16 && digit_count == 0) {
    complain("No digit specified for hexadecimal literal");
  } else {
    java_unget_unicode();
  }
  return INT_LIT_TK;
}

// ---- Text blocks -------------------------------------------------------------
// After the opening `"""`: blanks, tabs and form feeds, then a line end,
// then the content up to the first `"""` that no backslash escapes (a
// quote or two in it are content).  Built in the scratch pool as a string
// literal is.
int lex_text_block() {
  uint16_t c = java_next_unicode();
  while (c == ' ' || c == '\t' || c == '\f') c = java_next_unicode();
  if (c != LF_CHAR) {
    complain("Text block opening delimiter not followed by a line end");
    java_unget_unicode();
  }
  c = java_next_unicode();
  for (;;) {
    if (c == EOF_CHAR) {
      complain("Text block not terminated at end of input");
      break;
    }
    if (c == '"') {
      uint16_t d = java_next_unicode();
      if (d == '"') {
        uint16_t e = java_next_unicode();
        if (e == '"') break;
        java_append_utf8('"');
        d = e;
      }
      java_append_utf8('"');
      c = d;
      continue;
    }
    if (c == '\\') c = java_read_escape();
    java_append_utf8(c);
    c = java_next_unicode();
  }
  scratch_pool_add_byte(0);
  scratch_pool_finish();
  return STRING_LIT_TK;
}

// ---- Numbers at level 25 ------------------------------------------------------
// Delimited as javac delimits them: digits of the radix and underscores
// between them, binary and hexadecimal prefixes, hexadecimal floating-point
// literals with their binary exponent.  What follows a literal (a letter,
// another digit) is the next token.  A run of digits that ends with an
// underscore is complained about and stays in the literal.

bool is_binary(uint16_t c) { return c == '0' || c == '1'; }

// Reads the run of digits (is_digit_of) and underscores that begins with
// c; returns the character after it, read, and the digits in *count.  An
// underscore belongs between two digits.
template <class F>
uint16_t digit_run25(uint16_t c, F is_digit_of, int* count) {
  *count = 0;
  bool underscore_first = c == '_';
  bool underscore_last = false;
  while (is_digit_of(c) || c == '_') {
    underscore_last = c == '_';
    if (!underscore_last) ++*count;
    c = java_next_unicode();
  }
  if (underscore_first || underscore_last)
    complain("Illegal underscore in number");
  return c;
}

// After the exponent letter (`e` or `p`): the sign, the decimal digits and
// the suffix.  c is the character after the letter, read.
int exponent_and_suffix25(uint16_t c) {
  if (c == '+' || c == '-') c = java_next_unicode();
  int digits;
  c = digit_run25(c, is_digit, &digits);
  if (digits == 0) complain("Malformed floating-point literal");
  if (!is_fp_suffix(c)) java_unget_unicode();
  return FP_LIT_TK;
}

// The decimal fraction, exponent and suffix, from c, the character after
// the integer digits (read): `.`, `e`, `E` or a suffix.
int decimal_fp25(uint16_t c) {
  int digits;
  if (c == '.') c = digit_run25(java_next_unicode(), is_digit, &digits);
  if (c == 'e' || c == 'E') return exponent_and_suffix25(java_next_unicode());
  if (!is_fp_suffix(c)) java_unget_unicode();
  return FP_LIT_TK;
}

// After `0x` or `0X`: an integer, or a floating-point literal with `.` or a
// binary exponent.
int hex_number25() {
  int digits;
  uint16_t c = digit_run25(java_next_unicode(), is_hex, &digits);
  bool fraction = c == '.';
  if (fraction) {
    int fraction_digits;
    c = digit_run25(java_next_unicode(), is_hex, &fraction_digits);
    digits += fraction_digits;
  }
  if (digits == 0) complain("No digit specified for hexadecimal literal");
  if (c == 'p' || c == 'P') return exponent_and_suffix25(java_next_unicode());
  if (fraction) {
    complain("Malformed floating-point literal");
    if (!is_fp_suffix(c)) java_unget_unicode();
    return FP_LIT_TK;
  }
  if (c != 'L' && c != 'l') java_unget_unicode();
  return INT_LIT_TK;
}

int lex_number25(uint16_t c) {
  if (c == '.') return decimal_fp25(c);
  if (c == '0') {
    uint16_t d = java_next_unicode();
    if (d == 'x' || d == 'X') return hex_number25();
    if (d == 'b' || d == 'B') {
      int digits;
      c = digit_run25(java_next_unicode(), is_binary, &digits);
      if (digits == 0) complain("No digit specified for binary literal");
      if (c != 'L' && c != 'l') java_unget_unicode();
      return INT_LIT_TK;
    }
    java_unget_unicode();
  }
  // Decimal, or octal with its leading 0 (whose digits javac reads as
  // decimal ones, so that `09.5` is a floating-point literal).
  int digits;
  c = digit_run25(c, is_digit, &digits);
  if (c == '.' || c == 'e' || c == 'E' || is_fp_suffix(c))
    return decimal_fp25(c);
  if (c != 'L' && c != 'l') java_unget_unicode();
  return INT_LIT_TK;
}

}  // namespace

int java_lex_number(uint16_t c) {
  if (java_ctx()->level == JAVA_LEVEL_25) return lex_number25(c);
  int radix = 10;
  if (c == '0') {
    uint16_t d = java_next_unicode();
    if (d == 'x' || d == 'X') {
      radix = 16;
      c = java_next_unicode();
    } else if (is_digit(d)) {
      radix = 8;  // the leading 0 is not counted as a digit
      c = d;
    } else if (d == '.') {
      java_unget_unicode();
    } else if (d == 'L' || d == 'l') {
      return INT_LIT_TK;
    } else if (is_fp_suffix(d)) {
      return FP_LIT_TK;
    } else {
      java_unget_unicode();  // so `0e1` is `0` followed by `e1`
      return INT_LIT_TK;
    }
  }
  int digit_count = 0;
  while (is_radix_digit(c, radix)) {
    ++digit_count;
    c = java_next_unicode();
  }
  if (c == '.' || c == 'e' || c == 'E' || is_fp_suffix(c))
    return lex_fp_part(c, radix, digit_count);
  return lex_integer_end(c, radix, digit_count);
}

int java_lex_char_literal() {
  if (java_next_unicode() == '\\') java_read_escape();
  uint16_t c = java_next_unicode();
  if (c == LF_CHAR || c == EOF_CHAR)
    complain("Character literal not terminated at end of line");
  if (c != '\'') complain("Syntax error in character literal");
  return CHAR_LIT_TK;
}

// The text is built in the scratch pool although nothing reads it: the
// pool's growth is part of what a run does, so a literal too long for the
// memory ends the run with "virtual memory exhausted" as an identifier
// would, and the memory a run takes stays what it is.  A character
// produced by an escape never ends the literal.
int java_lex_string_literal() {
  uint16_t c = java_next_unicode();
  if (c == '"' && java_ctx()->level == JAVA_LEVEL_25 && peek_next() == '"') {
    java_next_unicode();
    return lex_text_block();
  }
  while (c != '"' && c != LF_CHAR && c != EOF_CHAR) {
    if (is_plain_string_char(c)) {
      c = take_plain_string_run();
      continue;
    }
    if (c == '\\') c = java_read_escape();
    java_append_utf8(c);
    c = java_next_unicode();
  }
  if (c != '"') complain("String not terminated at end of line.");
  scratch_pool_add_byte(0);
  scratch_pool_finish();
  return STRING_LIT_TK;
}

// The same literal, delimited and checked as java_lex_string_literal does
// it, with its text built nowhere: for the level-25 entries, whose parse
// reads no literal's text.  Its body is crossed a run at a time up to the
// next quote, backslash or line end, whatever the characters are: on a
// decoded line (escapes, non-ASCII text) one character at a time with an
// append each took 8 % of the instructions over the JDK's sources.
int java_skip_string_literal() {
  uint16_t c = java_next_unicode();
  if (c == '"' && peek_next() == '"') {
    java_next_unicode();
    return lex_text_block();
  }
  while (c != '"' && c != LF_CHAR && c != EOF_CHAR) {
    if (c == '\\') {
      java_read_escape();
    } else {
      scan_line* line = java_ctx()->active_line;
      line->next_index = java_with_line_text(line, [line](auto text) -> int32_t {
        if constexpr (sizeof *text == 2)
          return string_body_stop(text, line->next_index, line->length);
        else
          return plain_string_end(text, line->next_index);
      });
    }
    c = java_next_unicode();
  }
  if (c != '"') complain("String not terminated at end of line.");
  return STRING_LIT_TK;
}

// Numeric escapes take up to three ASCII digits and combine them by OR,
// each shifted by three bits per digit after it; 8 and 9 pass unchecked and
// overlap their neighbour's bits (`\18` is U+0008).
uint16_t java_read_escape() {
  uint16_t c = java_next_unicode();
  switch (c) {
    case 'b': return 0x08;
    case 't': return 0x09;
    case 'n': return 0x0A;
    case 'f': return 0x0C;
    case 'r': return 0x0D;
    case '"': return '"';
    case '\'': return '\'';
    case '\\': return '\\';
    case LF_CHAR: return LF_CHAR;  // the backslash ended its line
    case 's':  // a blank, from level 25 on
      if (java_ctx()->level == JAVA_LEVEL_25) return ' ';
      break;
    default: break;
  }
  if (!is_digit(c)) {
    complain("Illegal character in escape sequence");
    return ESCAPE_ERROR_CHAR;
  }
  uint16_t digits[3] = {c, 0, 0};
  int count = 1;
  c = java_next_unicode();
  while (count < 3 && is_digit(c)) {
    digits[count++] = c;
    c = java_next_unicode();
  }
  java_unget_unicode();  // exactly one character beyond the digits was read
  if (count == 3 && digits[0] > '3') {
    complain("Literal octal escape out of range");
    return ESCAPE_ERROR_CHAR;
  }
  uint16_t value = 0;
  for (int i = 0; i < count; ++i)
    value = static_cast<uint16_t>(value | ((digits[i] - '0')
                                           << (3 * (count - 1 - i))));
  return value;
}
