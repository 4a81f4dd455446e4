// Bytes to characters: UTF-8 decoding, \u escapes under the backslash
// rule, line terminators, and the filling of the active line.
#include "lexer/char_input.h"

#include <cstdio>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/input.h"
#include "lexer/chars.h"
#include "lexer/line_records.h"

namespace {

constexpr uint16_t CR_CHAR = 0x0D;

bool is_continuation(int byte) { return byte >= 0x80 && byte <= 0xBF; }

// The byte that broke a multi-byte form: an ASCII byte is read again as the
// next character, a byte of 0x80 or above is dropped, end of input stays.
uint16_t offending_byte(int byte) {
  if (byte != INPUT_END && byte < 0x80) input_unread_byte();
  return BAD_CHAR;
}

int hex_value(uint16_t ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Rule: a backslash after an odd number of backslashes cannot begin an
// escape.  Counts the backslash bytes immediately before the byte at index
// `at` (the start of the input counts as none).  The walk back stops at the
// cached backslash when the run reaches it, so each byte is walked over at
// most once per file.
size_t backslashes_before(size_t at) {
  const unsigned char* bytes = input_stream.bytes;
  scan_context* c = ctxp;
  size_t q = at;
  size_t count = 0;
  for (;;) {
    if (q == 0 || bytes[q - 1] != '\\') {
      count = at - q;
      break;
    }
    if (c->backslash_cache_valid && q - 1 == c->backslash_cache_index) {
      count = at - q + 1 + c->backslash_cache_count;
      break;
    }
    --q;
  }
  c->backslash_cache_valid = 1;
  c->backslash_cache_index = at;
  c->backslash_cache_count = count;
  return count;
}

#if JDECLS_SSE2
// Most bytes are in plain runs, which the filling crosses in blocks.
// Stores the plain bytes at the read position into the line sixteen at a
// time, while sixteen are readable and sixteen characters fit, up to the
// first byte that is not plain (a backslash, CR, LF or a byte >= 0x80): the
// same as storing them one by one.  All sixteen of a block are written,
// widened, and the length then covers only the plain ones; what lies beyond
// the length is overwritten before the line is handed out, since the
// filling stores at least one more character.  Returns 1 when such a byte
// was reached, 0 when the input or the room ran short of a block.  Whether
// the bytes stored are blank is asked only while the line is still blank.
int store_plain_blocks(scan_line* line, size_t* read_pos, int32_t* blank) {
  const unsigned char* bytes = input_stream.bytes;
  size_t pos = *read_pos;
  size_t size = input_stream.size;
  uint16_t* text = line->text;
  uint8_t* from_escape = line->from_escape;
  int32_t length = line->length;
  const int32_t last_block = line->capacity - 16;
  const __m128i zero = _mm_setzero_si128();
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i tab = _mm_set1_epi8('\t');
  int stopped = 0;
  while (length <= last_block && size - pos >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
    auto* to = reinterpret_cast<__m128i*>(text + length);
    _mm_storeu_si128(to, _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(from_escape + length), zero);
    // The sign bit of v marks the bytes >= 0x80.
    unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        v, _mm_or_si128(_mm_cmpeq_epi8(v, backslash),
                        _mm_or_si128(_mm_cmpeq_epi8(v, cr),
                                     _mm_cmpeq_epi8(v, lf))))));
    unsigned n = static_cast<unsigned>(__builtin_ctz(stop | 0x10000u));
    unsigned stored = (1u << n) - 1;
    __m128i tabs_v = _mm_cmpeq_epi8(v, tab);
    if (unsigned tabs = static_cast<unsigned>(_mm_movemask_epi8(tabs_v)) &
                        stored) {
      // Tabs are rare: their count is taken bit by bit.
      line->narrow_from = length + 32 - __builtin_clz(tabs);
      for (; tabs; tabs &= tabs - 1) line->wide_extra += 7;
    }
    if (*blank) {
      unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
          tabs_v, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                               _mm_cmpeq_epi8(v, _mm_set1_epi8('\f'))))));
      if (~blanks & stored) *blank = 0;
    }
    length += static_cast<int32_t>(n);
    pos += n;
    if (stop) {
      stopped = 1;
      break;
    }
  }
  line->length = length;
  *read_pos = pos;
  return stopped;
}
#endif

// Stores the run of plain bytes at the read position straight into the
// line, exactly as the character-by-character path would, growing the line
// only when it is full and another character is to be stored (the caller
// always stores one more: the line end, or what the slow path decodes).
void fill_plain_run(scan_line* line) {
  const unsigned char* bytes = input_stream.bytes;
  size_t pos = input_stream.pos;
  size_t size = input_stream.size;
  int32_t blank = line->blank_so_far;
  for (;;) {
#if JDECLS_SSE2
    if (store_plain_blocks(line, &pos, &blank)) goto done;
#endif
    {
      size_t room = static_cast<size_t>(line->capacity - line->length);
      size_t end = size - pos < room ? size : pos + room;
      uint16_t* text = line->text;
      uint8_t* from_escape = line->from_escape;
      int32_t length = line->length;
      for (; pos < end; ++pos, ++length) {
        uint8_t kind = char_classes.of[bytes[pos]];
        if (!(kind & CHAR_PLAIN)) break;
        text[length] = bytes[pos];
        from_escape[length] = 0;
        blank &= kind & CHAR_BLANK;
        if (kind & CHAR_TAB) {
          line->narrow_from = length + 1;
          line->wide_extra += 7;
        }
      }
      line->length = length;
      if (pos < end || pos == size) goto done;
    }
    java_grow_line(line);
  }
done:
  input_stream.pos = pos;
  line->blank_so_far = blank;
}

// A raw LF or CR at the read position whose partner or carried character
// is a plain byte (or the end of input) ends the line here, as
// java_is_line_end would: stores the LF and returns 1.  Nearly every line
// ends so, without the escape rule's pass over the terminator and the
// character after it.  Anything needing
// the escape or UTF-8 rules is left to the character-by-character path.
int fast_line_end(scan_line* line) {
  const unsigned char* bytes = input_stream.bytes;
  size_t pos = input_stream.pos;
  size_t size = input_stream.size;
  if (pos == size) return 0;
  unsigned terminator = bytes[pos];
  if (terminator != '\n' && terminator != '\r') return 0;
  unsigned partner = terminator == '\n' ? '\r' : '\n';
  uint16_t carry;
  if (pos + 1 == size) {
    carry = EOF_CHAR;
    pos += 1;
  } else {
    unsigned next = bytes[pos + 1];
    if (next == partner) {
      carry = 0;
    } else if (next == '\r') {
      carry = LF_CHAR;  // a carried CR is stored as LF
    } else if (next == '\n' || (char_classes.of[next] & CHAR_PLAIN)) {
      carry = static_cast<uint16_t>(next);  // a NUL carried is lost
    } else {
      return 0;
    }
    pos += 2;
  }
  input_stream.pos = pos;
  line->carry_char = carry;
  line->carry_from_escape = 0;
  java_store_char(line, LF_CHAR, 0);
  return 1;
}

// One character decoded from UTF-8 (one- to three-byte forms), or the held
// character.
uint16_t java_fetch_char() {
  if (ctxp->held_char != 0) {
    uint16_t held = ctxp->held_char;
    ctxp->held_char = 0;
    return held;
  }
  int b0 = input_read_byte();
  if (b0 == INPUT_END) return EOF_CHAR;
  if (b0 < 0x80) return static_cast<uint16_t>(b0);
  if (b0 >= 0xC0 && b0 <= 0xDF) {
    int b1 = input_read_byte();
    if (!is_continuation(b1)) return offending_byte(b1);
    return static_cast<uint16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F));
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    int b1 = input_read_byte();
    if (!is_continuation(b1)) return offending_byte(b1);
    int b2 = input_read_byte();
    if (!is_continuation(b2)) return offending_byte(b2);
    return static_cast<uint16_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) |
                                 (b2 & 0x3F));
  }
  return BAD_CHAR;  // a stray continuation byte or a four-byte form's byte
}

int java_is_line_end(uint16_t ch);

// One character after \u processing; line terminators become LF unless raw.
uint16_t java_fetch_unicode(int raw, int* escaped) {
  *escaped = 0;
  uint16_t ch = java_fetch_char();
  if (ch != '\\') return !raw && java_is_line_end(ch) ? LF_CHAR : ch;
  // The backslash, read or held, is the byte just before the position.
  if (backslashes_before(input_tell() - 1) % 2 == 1) return '\\';
  uint16_t next = java_fetch_char();
  if (next != 'u') {
    ctxp->held_char = next;
    return '\\';
  }
  // A second `u` is the first digit position: exactly one `u` is taken.
  uint16_t value = 0;
  for (int shift = 12; shift >= 0; shift -= 4) {
    uint16_t digit = java_fetch_char();
    if (digit == EOF_CHAR) return EOF_CHAR;
    int v = hex_value(digit);
    if (v < 0)
      java_lex_complain("Non hex digit in Unicode escape sequence", 0);
    else
      value = static_cast<uint16_t>(value | (v << shift));
  }
  *escaped = 1;
  return !raw && java_is_line_end(value) ? LF_CHAR : value;
}

// Whether ch begins a line terminator; consumes its partner or carries the
// character read ahead.
int java_is_line_end(uint16_t ch) {
  if (ch != LF_CHAR && ch != CR_CHAR) return 0;
  int escaped;
  uint16_t next = java_fetch_unicode(1, &escaped);
  uint16_t partner = ch == LF_CHAR ? CR_CHAR : LF_CHAR;
  if (next != partner) {
    scan_line* line = ctxp->active_line;
    line->carry_char = next == CR_CHAR ? LF_CHAR : next;
    line->carry_from_escape = static_cast<uint8_t>(escaped);
  }
  return 1;
}

}  // namespace

scan_line* java_read_line() {
  scan_line* line = java_begin_line();
  if (line->length == 1 && line->text[0] == LF_CHAR) {
    ++ctxp->lines_ended;
    return line;
  }
  for (;;) {
    if (ctxp->held_char == 0) {
      fill_plain_run(line);
      if (fast_line_end(line)) {
        ++ctxp->lines_ended;
        return line;
      }
    }
    int escaped;
    uint16_t ch = java_fetch_unicode(0, &escaped);
    java_store_char(line, ch, static_cast<uint8_t>(escaped));
    if (ch != ' ' && ch != '\t' && ch != '\f' && ch != LF_CHAR)
      line->blank_so_far = 0;
    if (ch == LF_CHAR) {
      ++ctxp->lines_ended;
      return line;
    }
    if (ch == EOF_CHAR) return line;
  }
}

int64_t java_wide_column_at(scan_line* line, int32_t index) {
  int32_t i = line->column_index;
  int64_t column = line->column_before;
  for (; i < index; ++i)
    column += java_char_width(line->text[i], line->from_escape[i]);
  for (; i > index; --i)
    column -= java_char_width(line->text[i - 1], line->from_escape[i - 1]);
  line->column_index = i;
  line->column_before = column;
  return column;
}

void java_unget_failed() {
  report_fatal("can't unget unicode - java_unget_unicode");
}

const char* java_char_display(uint16_t ch, int escaped) {
  static thread_local char text[8];
  if (escaped || ch > 0x80) {
    snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(ch));
  } else {
    text[0] = static_cast<char>(ch);
    text[1] = '\0';
  }
  return text;
}
