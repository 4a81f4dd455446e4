// Bytes to characters: UTF-8 decoding, \u escapes under the backslash
// rule, line terminators, and the filling of the active line.
#include "lexer/char_input.h"

#include <cstdio>
#include <cstring>

#include "base/diagnostics.h"
#include "base/input.h"
#include "lexer/chars.h"
#include "lexer/line_records.h"
#include "lexer/test_seam.h"

int test_seam_decode_all_lines;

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
  const unsigned char* bytes = run->input.file.bytes;
  scan_context* c = java_ctx();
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

// The first byte at or after `pos` that is a backslash, CR, a byte >= 0x80
// or NUL, and with `controls` (level 25) any control that identifiers drop
// (CHAR_IGNORABLE): a line that holds one is decoded, so that an identifier
// of a plain line is one run of identifier bytes.  size when there is none.
template <bool controls>
size_t first_marked_byte(const uint8_t* bytes, size_t pos, size_t size) {
#if JDECLS_SSE2
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i cr = _mm_set1_epi8('\r');
  // The sign bit of the result marks the special bytes (a byte >= 0x80
  // has it of itself).  With controls, two ranges become the negative
  // bytes: 0x00 to 0x08 and 0x7F to 0xFF are the bytes below 10 as signed
  // ones once 1 is added without passing 0xFF; 0x0D to 0x1B (CR among
  // them) are -128 to -114 once 0x73 is added, and stay negative once 113
  // is added without passing 127.
  auto special = [&](size_t at) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    if constexpr (controls)
      return _mm_or_si128(
          _mm_or_si128(
              _mm_subs_epi8(_mm_adds_epu8(v, _mm_set1_epi8(1)),
                            _mm_set1_epi8(10)),
              _mm_adds_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x73)),
                            _mm_set1_epi8(113))),
          _mm_cmpeq_epi8(v, backslash));
    else
      return _mm_or_si128(
          _mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_setzero_si128())),
          _mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, cr)));
  };
  // Most stretches are whole files: four blocks a step, one mask for all,
  // up to a last step found once (1 % of the instructions at level 25
  // against two blocks a step, each with its own look at the end).
  if (size - pos >= 64) {
    const size_t last_step = size - 64;
    for (; pos <= last_step; pos += 64)
      if (byte_mask(_mm_or_si128(
              _mm_or_si128(special(pos), special(pos + 16)),
              _mm_or_si128(special(pos + 32), special(pos + 48)))))
        break;
  }
  for (; size - pos >= 16; pos += 16)
    if (unsigned stop = byte_mask(special(pos)))
      return pos + static_cast<size_t>(__builtin_ctz(stop));
#endif
  while (pos < size && bytes[pos] != '\\' && bytes[pos] != '\r' &&
         bytes[pos] != 0 && bytes[pos] < 0x80 &&
         !(controls && in_char_class(bytes[pos], CHAR_IGNORABLE)))
    ++pos;
  return pos;
}

// The first byte at or after `pos` to which the decoding gives a meaning
// of its own, other than LF: CR, a byte >= 0x80, NUL (a NUL read ahead
// after a line's LF is lost), or a backslash that is not followed by a
// plain byte other than LF, `u` and the backslash.  The bytes before it are
// plain: each decodes to itself and ends no line, unless it is LF.  A
// backslash followed by such a byte decodes to itself and then that byte,
// whatever the backslashes before it: an escape needs the `u`, and a
// backslash before it would be followed by a backslash, so special.
// (Backslashes in string literals are common.)  Only bytes before `limit`
// (at most size) are looked at: when none of them is special, the answer is
// an index q >= limit, at most size, such that no byte of [pos, q) is.
// With `controls`, the controls that identifiers drop are special too.
template <bool controls>
size_t first_special_byte(const uint8_t* bytes, size_t pos, size_t limit) {
  for (;;) {
    pos = first_marked_byte<controls>(bytes, pos, limit);
    // The byte after the input's last is the zeroed tail's, NUL.
    if (pos == limit || bytes[pos] != '\\') return pos;
    uint8_t next = bytes[pos + 1];
    if (!in_char_class(next, CHAR_PLAIN) || next == 0 || next == 'u' ||
        (controls && in_char_class(next, CHAR_IGNORABLE)))
      return pos;
    pos += 2;
    if (pos >= limit) return pos;
  }
}

// How far the first look-ahead for special bytes from a position goes: the
// scanner often stops reading a file long before its end, so the bytes are
// looked at a block at a time, as the line filling reaches them.
constexpr size_t LOOK_AHEAD_BLOCK = 4096;

// Whether the block at pos holds a backslash, CR, byte >= 0x80 or NUL
// before its first LF (the zeroed tail counts: NUL).  Without block loads,
// never.
inline bool marked_before_lf(const uint8_t* bytes, size_t pos) {
#if JDECLS_SSE2
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
  unsigned marked = byte_mask(_mm_or_si128(
      _mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_setzero_si128())),
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')),
                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
  unsigned lf = byte_mask(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  return marked != 0 && (lf == 0 || __builtin_ctz(marked) < __builtin_ctz(lf));
#else
  (void)bytes;
  (void)pos;
  return false;
#endif
}

// Measures the stretch of plain bytes that begins at pos, a block further
// at most; when pos is inside the stretch remembered last and that ended
// where the look-ahead stopped, the stretch is extended from there.  The
// answer is the first special byte, the end of input, or where the look-
// ahead stopped (special_valid 2): a border that the line filling may
// treat as a special byte, since any line may be decoded, or extend.  Of a
// file read in part, the block is read first where it has not been; the end
// of what has been read is such a border too.
[[gnu::noinline]] size_t measure_special_stretch(size_t pos) {
  scan_context* c = java_ctx();
  size_t from = pos;
  if (c->special_valid == 2 && pos >= c->special_from && pos <= c->special_at)
    from = c->special_at;
  else
    c->special_from = pos;
  // An extended stretch doubles: a long one costs few extensions.
  size_t block = from - c->special_from;
  if (block < LOOK_AHEAD_BLOCK) block = LOOK_AHEAD_BLOCK;
  if (run->input.file.size - from < block && !input_whole())
    input_read_more(from + block);
  size_t size = run->input.file.size;
  size_t limit = size - from > block ? from + block : size;
  if (test_seam_decode_all_lines) {
    c->special_valid = 1;
    c->special_from = pos;
    c->special_at = pos;
  } else {
    c->special_at =
        c->level == JAVA_LEVEL_25
            ? first_special_byte<true>(run->input.file.bytes, from, limit)
            : first_special_byte<false>(run->input.file.bytes, from, limit);
    c->special_valid =
        c->special_at < limit || (c->special_at == size && input_whole()) ? 1
                                                                           : 2;
  }
  return c->special_at;
}

// first_special_byte from the read position, remembered for the file, so
// that each stretch of plain lines is scanned for those bytes once; the
// remembered answer is inline, since every line asks.
inline size_t special_byte_from(size_t pos) {
  const scan_context* c = java_ctx();
  if (c->special_valid && pos >= c->special_from && pos <= c->special_at)
    return c->special_at;
  return measure_special_stretch(pos);
}

// The end of the plain bytes from `pos`: the first LF before `limit`, or
// `limit` (a special byte or the end of input).  Most lines are plain, so
// they are crossed sixteen bytes at a time, and the scan is inline in both
// callers: a line is often shorter than what a call costs.
[[gnu::always_inline]] inline size_t plain_run_end(const uint8_t* bytes,
                                                   size_t pos, size_t limit) {
#if JDECLS_SSE2
  const __m128i lf = _mm_set1_epi8('\n');
  for (; limit - pos >= 16; pos += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
    if (unsigned ends = byte_mask(_mm_cmpeq_epi8(v, lf)))
      return pos + static_cast<size_t>(__builtin_ctz(ends));
  }
  // A part block is one more block (the input is readable sixteen bytes
  // past any of its bytes), its lanes from limit on masked off.
  if (pos == limit) return pos;
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
  unsigned ends =
      byte_mask(_mm_cmpeq_epi8(v, lf)) & ((1u << (limit - pos)) - 1);
  return ends ? pos + static_cast<size_t>(__builtin_ctz(ends)) : limit;
#else
  while (pos < limit && bytes[pos] != '\n') ++pos;
  return pos;
#endif
}

// The value of each byte as a hex digit; 16 for a byte that is none, so
// that the digits of an escape are told apart by one test of their union.
struct hex_digit_table {
  uint8_t of[256];
};

constexpr hex_digit_table make_hex_digits() {
  hex_digit_table t{};
  for (int c = 0; c < 256; ++c) t.of[c] = 16;
  for (int c = '0'; c <= '9'; ++c) t.of[c] = static_cast<uint8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) {
    t.of[c] = static_cast<uint8_t>(c - 'a' + 10);
    t.of[c - 'a' + 'A'] = static_cast<uint8_t>(c - 'a' + 10);
  }
  return t;
}

inline constexpr hex_digit_table hex_digits = make_hex_digits();

// The character of a whole escape at bytes[pos] (a backslash), as the
// decoding one character at a time makes it: the raw bytes `u` and four hex
// digits, after an even number of backslash bytes.  -1 when it is anything
// else, or decodes to CR, LF or EOF_CHAR, which end a line: the decoding
// one character at a time takes those.  The zeroed tail is no digit, so an
// escape cut by the end of input is none.
inline int32_t whole_escape_at(const uint8_t* bytes, size_t pos) {
  if (bytes[pos + 1] != 'u') return -1;
  unsigned d0 = hex_digits.of[bytes[pos + 2]];
  unsigned d1 = hex_digits.of[bytes[pos + 3]];
  unsigned d2 = hex_digits.of[bytes[pos + 4]];
  unsigned d3 = hex_digits.of[bytes[pos + 5]];
  if ((d0 | d1 | d2 | d3) >= 16) return -1;
  int32_t value = static_cast<int32_t>(d0 << 12 | d1 << 8 | d2 << 4 | d3);
  if (value == EOF_CHAR ||
      (value <= CR_CHAR && (value == LF_CHAR || value == CR_CHAR)))
    return -1;
  // Rule: a backslash after an odd number of backslashes begins no escape.
  if (pos != 0 && bytes[pos - 1] == '\\' && backslashes_before(pos) % 2 == 1)
    return -1;
  return value;
}

// The character of a whole two- or three-byte UTF-8 form at bytes[pos]
// (a byte >= 0xC0), as java_fetch_char makes it, its length in *size; -1
// when the form is broken or cut by the end of input (the zeroed tail is
// no continuation byte), or when it decodes to CR, LF or EOF_CHAR (there
// are no overlong checks), which the decoding one character at a time
// takes.
inline int32_t whole_utf8_form_at(const uint8_t* bytes, size_t pos,
                                  size_t* size) {
  unsigned b0 = bytes[pos];
  unsigned b1 = bytes[pos + 1];
  if ((b1 & 0xC0) != 0x80) return -1;
  int32_t value;
  if (b0 <= 0xDF) {
    value = static_cast<int32_t>((b0 & 0x1F) << 6 | (b1 & 0x3F));
    *size = 2;
  } else if (b0 <= 0xEF) {
    unsigned b2 = bytes[pos + 2];
    if ((b2 & 0xC0) != 0x80) return -1;
    value = static_cast<int32_t>((b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 |
                                 (b2 & 0x3F));
    *size = 3;
  } else {
    return -1;
  }
  if (value == EOF_CHAR ||
      (value <= CR_CHAR && (value == LF_CHAR || value == CR_CHAR)))
    return -1;
  return value;
}

// Stores the characters at the read position into the decoded line, as
// decoding them one by one would, and moves the read position past them:
// plain bytes (ASCII other than NUL, the backslash, CR and LF), whole
// escapes (whole_escape_at) and whole UTF-8 forms (whole_utf8_form_at).  Stops at any other byte, which the decoding
// one character at a time takes; the held character is empty.  Returns 1
// when it stored the LF that ends the line, with the character read ahead
// carried, as the decoding one character at a time would have.  Plain bytes
// are widened sixteen at a time while the line has room for a block; what
// a block writes beyond its plain bytes is room, overwritten later.
int store_plain_chars(scan_line* line) {
  const uint8_t* bytes = run->input.file.bytes;
  size_t pos = run->input.file.pos;
  int32_t length = line->length;
  int32_t blank = line->blank_so_far;
  // Stores one character, made of the next `taken` bytes.
  auto store = [&](uint16_t ch, uint8_t escaped, size_t taken) {
    if (length == line->capacity) {
      line->length = length;
      java_grow_line(line);
    }
    line->text[length] = ch;
    line->from_escape[length] = escaped;
    ++length;
    pos += taken;
    if (!is_blank(ch)) blank = 0;
  };
  for (;;) {
    uint8_t b = bytes[pos];
    if (b == '\\') {
      // Escapes often come in runs (tables of characters).
      int32_t value = whole_escape_at(bytes, pos);
      if (value < 0) break;
      store(static_cast<uint16_t>(value), 1, 6);
      continue;
    }
    if (b == 0 || !in_char_class(b, CHAR_PLAIN)) {
      if (b >= 0xC0) {
        size_t size;
        int32_t value = whole_utf8_form_at(bytes, pos, &size);
        if (value < 0) break;
        store(static_cast<uint16_t>(value), 0, size);
        continue;
      }
      // An LF followed by CR (its partner, taken with it), by a plain
      // byte (carried) or by the end of input (EOF_CHAR carried) ends the
      // line here; any other byte after it is read ahead by the decoding.
      if (b != '\n') break;
      uint8_t next = bytes[pos + 1];
      uint16_t carry;
      if (pos + 1 == run->input.file.size && input_whole())
        carry = EOF_CHAR;
      else if (next == '\r')
        carry = 0;
      else if (next != 0 && in_char_class(next, CHAR_PLAIN))
        carry = next;
      else
        break;
      if (length == line->capacity) {
        line->length = length;
        java_grow_line(line);
      }
      line->text[length] = LF_CHAR;
      line->from_escape[length] = 0;
      line->length = length + 1;
      line->blank_so_far = blank;
      line->carry_char = carry;
      line->carry_from_escape = 0;
      run->input.file.pos = carry == EOF_CHAR ? pos + 1 : pos + 2;
      return 1;
    }
#if JDECLS_SSE2
    if (line->capacity - length >= 16) {
      __m128i v =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
      __m128i zero = _mm_setzero_si128();
      unsigned stop = byte_mask(_mm_or_si128(
          _mm_or_si128(v, _mm_cmpeq_epi8(v, zero)),
          _mm_or_si128(
              _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')),
              _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                           _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))))));
      unsigned n = static_cast<unsigned>(__builtin_ctz(stop | 0x10000u));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line->text + length),
                       _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line->text + length + 8),
                       _mm_unpackhi_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line->from_escape + length),
                       zero);
      if (blank) {
        unsigned blanks = byte_mask(_mm_or_si128(
            _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\f')))));
        if (~blanks & ((1u << n) - 1)) blank = 0;
      }
      length += static_cast<int32_t>(n);
      pos += n;
      continue;
    }
#endif
    store(b, 0, 1);
  }
  line->length = length;
  line->blank_so_far = blank;
  if (length == 0) line->text[0] = 0;  // a block may have written there
  run->input.file.pos = pos;
  return 0;
}

// The number of LF bytes in [pos, end) (none when end <= pos).  Counted in
// byte lanes, each LF of a block subtracting its all-ones compare result,
// and summed every 255 blocks, before a lane could wrap: a count in the
// bit mask would be a library call here (no popcnt in the base ISA).  The
// last part block is one more block, its lanes from end on masked off (the
// input is readable sixteen bytes past any of its bytes).
size_t count_lfs(const uint8_t* bytes, size_t pos, size_t end) {
  size_t count = 0;
#if JDECLS_SSE2
  const __m128i lf = _mm_set1_epi8('\n');
  size_t blocks = pos < end ? (end - pos) / 16 : 0;
  while (blocks != 0) {
    size_t n = blocks < 255 ? blocks : 255;
    blocks -= n;
    __m128i lanes = _mm_setzero_si128();
    for (; n != 0; --n, pos += 16) {
      __m128i v =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lf));
    }
    __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
  if (pos < end) {
    const __m128i lane_index =
        _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
    __m128i inside = _mm_cmplt_epi8(
        lane_index, _mm_set1_epi8(static_cast<char>(end - pos)));
    __m128i ones = _mm_and_si128(_mm_cmpeq_epi8(v, lf), inside);
    __m128i sums = _mm_sad_epu8(_mm_sub_epi8(_mm_setzero_si128(), ones),
                                _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
#else
  for (; pos < end; ++pos) count += bytes[pos] == '\n';
#endif
  return count;
}

// The filling has ended `ended` lines and consumed the bytes before `to`
// (lf_counted_to <= to): see lines_ended.
void count_lines_ended(size_t ended, size_t to) {
  scan_context* c = java_ctx();
  c->lines_ended +=
      ended - count_lfs(run->input.file.bytes, c->lf_counted_to, to);
  c->lf_counted_to = to;
}

// The filling has taken the plain bytes [from, to), each LF of which ends
// a line, and the bytes before from that it had not counted (none but a
// CR at most, or the byte a decoded line read ahead, when they follow
// each other as they do).  Those LFs are counted only when a place is
// asked for.
void take_plain_lines(size_t from, size_t to) {
  scan_context* c = java_ctx();
  if (c->lf_counted_to < from)
    c->lines_ended -= count_lfs(run->input.file.bytes, c->lf_counted_to, from);
  c->lf_counted_to = to;
}

// The last LF in [from, end), searched from end back; end when there is
// none.  The last line of a stretch is short, so this is a block or two.
size_t last_lf_before(const uint8_t* bytes, size_t from, size_t end) {
  size_t q = end;
#if JDECLS_SSE2
  const __m128i lf = _mm_set1_epi8('\n');
  for (; q - from >= 16; q -= 16) {
    __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + q - 16));
    if (unsigned ends = byte_mask(_mm_cmpeq_epi8(v, lf)))
      return q - 16 + 31 - static_cast<size_t>(__builtin_clz(ends));
  }
#endif
  while (q > from)
    if (bytes[--q] == '\n') return q;
  return end;
}

// The steps of take_plain_line.  Each is inline in it: the plain path is
// taken once a line or once a stretch of lines.

// A carried LF is a line of its own, served from the input when it is the
// raw LF just before the read position (a carried CR was stored as LF, and
// an escaped LF is no byte of the input: both are decoded).
[[gnu::always_inline]] inline int take_carried_lf(scan_line* line,
                                                  line_carry carry,
                                                  const uint8_t* bytes,
                                                  size_t pos) {
  if (carry.escaped || pos == 0 || bytes[pos - 1] != LF_CHAR) return 0;
  line->bytes = bytes + pos - 1;
  line->length = 1;
  count_lines_ended(1, pos);
  return 1;
}

// The first LF from start before the first special byte from pos, which
// *special receives; *special itself when there is none.  Where the
// look-ahead stopped in this line or just after its LF, it goes on, so that
// the answer is the same as one look at the whole stretch.
[[gnu::always_inline]] inline size_t first_plain_lf(const uint8_t* bytes,
                                                    size_t start, size_t pos,
                                                    size_t* special) {
  size_t stretch_end = special_byte_from(pos);
  size_t lf = plain_run_end(bytes, start, stretch_end);
  while (lf + 1 >= stretch_end && java_ctx()->special_valid == 2) {
    size_t stopped = stretch_end;
    stretch_end = measure_special_stretch(pos);
    if (lf == stopped) lf = plain_run_end(bytes, stopped, stretch_end);
  }
  *special = stretch_end;
  return lf;
}

// The character the decoding carries after the LF at `last`, where the byte
// after it is LF too, and the read position after it.  In a run of LFs
// r0 .. last + 1 (the byte before r0 is not an LF, or r0 is the first
// line's LF, lf) the decoding reads r0 as a line's end and carries r1, reads
// r2 and carries r3, and so on: last + 1 is carried when last is read, and
// read next, with nothing carried, when last was carried.  The run is
// walked once, so a stretch of LFs stays linear.
[[gnu::always_inline]] inline void carry_after_lf_run(const uint8_t* bytes,
                                                      size_t lf, size_t last,
                                                      uint16_t* carried,
                                                      size_t* next_pos) {
  size_t r0 = last;
  while (r0 > lf && bytes[r0 - 1] == '\n') --r0;
  if ((last - r0) % 2 == 1) {
    *carried = 0;
    *next_pos = last + 1;
  }
}

// Serves the first line, which ends with its LF at lf, and the plain lines
// after it as one record, when there are any: every LF before the byte just
// before the special one is followed by a plain byte or LF, which the
// decoding stores as itself, so the lines up to the last LF followed by
// such a byte are one record, each LF in it ending a line (the filling is
// then paid once a stretch, not once a line).  That byte is carried, as the
// decoding would carry it or read it first.  A record stays under INT32_MAX
// characters.  0, changing nothing, when the first line is the only one.
[[gnu::always_inline]] inline int take_plain_record(scan_line* line,
                                                    const uint8_t* bytes,
                                                    size_t start, size_t lf,
                                                    size_t special) {
  size_t cap = special - 1;
  if (cap - start >= INT32_MAX) cap = start + INT32_MAX - 1;
  if (lf + 1 >= cap) return 0;
  size_t last = last_lf_before(bytes, lf + 1, cap);
  if (last == cap) return 0;
  uint16_t carried = bytes[last + 1];
  size_t next_pos = last + 2;
  if (carried == '\n') carry_after_lf_run(bytes, lf, last, &carried, &next_pos);
  line->bytes = bytes + start;
  line->length = static_cast<int32_t>(last - start + 1);
  line->blank_so_far = 0;
  line->carry_char = carried;
  run->input.file.pos = next_pos;
  take_plain_lines(start, last + 1);
  return 1;
}

// Serves the one line bytes[start .. lf], its LF followed by `next`: CR
// (the pair LF CR is one terminator), LF, a plain byte, or EOF_CHAR at the
// end of input.  Blank while everything from pos up to the LF is (the
// carried first is not examined); most lines show otherwise at their first
// or last byte.
[[gnu::always_inline]] inline void take_one_plain_line(scan_line* line,
                                                       const uint8_t* bytes,
                                                       size_t start, size_t pos,
                                                       size_t lf,
                                                       uint16_t next) {
  line->bytes = bytes + start;
  line->length = static_cast<int32_t>(lf - start + 1);
  if (pos < lf && (!is_blank(bytes[pos]) || !is_blank(bytes[lf - 1]) ||
                   pos + static_cast<size_t>(blank_run_end(bytes + pos, 0)) != lf))
    line->blank_so_far = 0;
  line->carry_char = next == '\r' ? 0 : next;  // a NUL carried is lost
  run->input.file.pos = next == EOF_CHAR ? run->input.file.size : lf + 2;
  take_plain_lines(start, lf + 1);
}

// Serves the line just begun straight from the input when it is plain (the
// plain-line invariant beside scan_line); returns 0, changing nothing, when
// it must be decoded: when a special byte (first_special_byte) or the end of
// input comes before its LF or just after it, or its carried first
// character is not the plain byte just before the read position.
int take_plain_line(scan_line* line, line_carry carry) {
  const uint8_t* bytes = run->input.file.bytes;
  size_t pos = run->input.file.pos;
  if (carry.ch == LF_CHAR) return take_carried_lf(line, carry, bytes, pos);
  size_t start = pos;
  if (carry.ch != 0) {
    if (carry.escaped || pos == 0 || bytes[pos - 1] != carry.ch ||
        !in_char_class(carry.ch, CHAR_PLAIN))
      return 0;
    start = pos - 1;
  }
  size_t special;
  size_t lf = first_plain_lf(bytes, start, pos, &special);
  if (lf == special || lf - start >= INT32_MAX) return 0;
  // lf + 1 reaches size only once the file is whole: first_plain_lf reads
  // on past a border at the end of what has been read.
  uint16_t next = lf + 1 < run->input.file.size ? bytes[lf + 1] : EOF_CHAR;
  if (special == lf + 1 && next != '\r' && next != EOF_CHAR) return 0;
  if (take_plain_record(line, bytes, start, lf, special)) return 1;
  take_one_plain_line(line, bytes, start, pos, lf, next);
  return 1;
}

// The first q in [pos, limit - 1) where bytes q and q + 1 are `*/`; limit
// when there is none.
size_t comment_end_from(const uint8_t* bytes, size_t pos, size_t limit) {
#if JDECLS_SSE2
  const __m128i star = _mm_set1_epi8('*');
  const __m128i slash = _mm_set1_epi8('/');
  for (; limit - pos >= 17; pos += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
    __m128i w =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos + 1));
    if (unsigned ends = byte_mask(_mm_and_si128(_mm_cmpeq_epi8(v, star),
                                                _mm_cmpeq_epi8(w, slash))))
      return pos + static_cast<size_t>(__builtin_ctz(ends));
  }
#endif
  for (; pos + 1 < limit; ++pos)
    if (bytes[pos] == '*' && bytes[pos + 1] == '/') return pos;
  return limit;
}

// Level 25: the characters U+FFFE and U+FFFF, which the scanner reserves
// (BAD_CHAR, EOF_CHAR), are read as U+FFFD, which like them can only stand
// in a literal or a comment; so a string such as "\uFFFF" ends where
// javac ends it.  At level 1.1 they stay what they are.
inline uint16_t level25_stand_in(uint16_t ch) {
  if (__builtin_expect(ch >= BAD_CHAR, 0) && java_ctx()->level == JAVA_LEVEL_25)
    return 0xFFFD;
  return ch;
}

// Level 25: a four-byte form (after its first byte b0) is a character
// above U+FFFF, handed out as its two surrogates: the high one now, the
// low one held for the next read.  (After a backslash that begins no
// escape, the held high surrogate takes the place of the low one, which
// is lost: no valid source has a backslash before such a character outside
// a comment.)
uint16_t fetch_four_byte_form(int b0) {
  uint32_t cp = static_cast<uint32_t>(b0 & 0x07);
  for (int k = 0; k < 3; ++k) {
    int b = input_read_byte();
    if (!is_continuation(b)) return offending_byte(b);
    cp = (cp << 6) | static_cast<uint32_t>(b & 0x3F);
  }
  if (cp < 0x10000 || cp > 0x10FFFF) return BAD_CHAR;
  cp -= 0x10000;
  java_ctx()->held_char = static_cast<uint16_t>(0xDC00 | (cp & 0x3FF));
  return static_cast<uint16_t>(0xD800 | (cp >> 10));
}

// One character decoded from UTF-8 (one- to three-byte forms, and at
// level 25 four-byte forms), or the held character.
uint16_t java_fetch_char() {
  if (java_ctx()->held_char != 0) {
    uint16_t held = java_ctx()->held_char;
    java_ctx()->held_char = 0;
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
    return level25_stand_in(static_cast<uint16_t>(
        ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)));
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && java_ctx()->level == JAVA_LEVEL_25)
    return fetch_four_byte_form(b0);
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
    java_ctx()->held_char = next;
    return '\\';
  }
  // At level 1.1 a second `u` is the first digit position: exactly one `u`
  // is taken.  At level 25 the `u` may be repeated.
  uint16_t value = 0;
  uint16_t digit = java_fetch_char();
  while (digit == 'u' && java_ctx()->level == JAVA_LEVEL_25) digit = java_fetch_char();
  for (int shift = 12; shift >= 0; shift -= 4) {
    if (shift != 12) digit = java_fetch_char();
    if (digit == EOF_CHAR) return EOF_CHAR;
    int v = hex_value(digit);
    if (v < 0)
      java_lex_complain("Non hex digit in Unicode escape sequence", 0);
    else
      value = static_cast<uint16_t>(value | (v << shift));
  }
  *escaped = 1;
  value = level25_stand_in(value);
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
    scan_line* line = java_ctx()->active_line;
    line->carry_char = next == CR_CHAR ? LF_CHAR : next;
    line->carry_from_escape = static_cast<uint8_t>(escaped);
  }
  return 1;
}

// Fills the line just begun by decoding, its carried character first.
// Out of line: the plain path is what java_read_line is made for.
[[gnu::noinline]] scan_line* decode_line(scan_line* line, line_carry carry) {
  if (carry.ch != 0) java_store_char(line, carry.ch, carry.escaped);
  if (carry.ch == LF_CHAR) {  // a carried LF is a line of its own
    count_lines_ended(1, run->input.file.pos);
    return line;
  }
  // A line stored in one go from the first byte counted on: the bytes
  // taken hold one LF, the line's, so there is nothing to count.
  bool in_one_go = java_ctx()->lf_counted_to == run->input.file.pos;
  for (;; in_one_go = false) {
    if (java_ctx()->held_char == 0 && store_plain_chars(line)) {
      if (in_one_go)
        java_ctx()->lf_counted_to = run->input.file.pos;
      else
        count_lines_ended(1, run->input.file.pos);
      return line;
    }
    int escaped;
    uint16_t ch = java_fetch_unicode(0, &escaped);
    java_store_char(line, ch, static_cast<uint8_t>(escaped));
    if (ch != ' ' && ch != '\t' && ch != '\f' && ch != LF_CHAR)
      line->blank_so_far = 0;
    if (ch == LF_CHAR || ch == EOF_CHAR) {
      count_lines_ended(ch == LF_CHAR, run->input.file.pos);
      return line;
    }
  }
}

// Keeps the place of the token at token_start in the active line, before
// the line is left; token_start becomes TOKEN_KEPT.
void keep_token_place() {
  scan_line* line = java_ctx()->active_line;
  int32_t at = java_ctx()->token_start;
  // As in java_last_token_place: the LFs of the record from the token on
  // are counted already.
  size_t later_lfs =
      line->bytes != nullptr
          ? count_lfs(line->bytes, static_cast<size_t>(at),
                      static_cast<size_t>(line->length))
          : java_line_char(line, line->length - 1) == LF_CHAR;
  java_ctx()->kept_lines_ended = java_ctx()->lines_ended - later_lfs;
  java_ctx()->kept_lf_counted_to = java_ctx()->lf_counted_to;
  java_ctx()->kept_column = java_column_at(line, at);
  java_ctx()->token_start = TOKEN_KEPT;
}

}  // namespace

size_t java_count_lfs(const uint8_t* bytes, size_t pos, size_t end) {
  return count_lfs(bytes, pos, end);
}

size_t java_lfs_before(size_t to) {
  scan_context* c = java_ctx();
  if (to >= c->lf_seen_to)
    c->lf_seen += count_lfs(run->input.file.bytes, c->lf_seen_to, to);
  else
    c->lf_seen -= count_lfs(run->input.file.bytes, to, c->lf_seen_to);
  c->lf_seen_to = to;
  return c->lf_seen;
}

size_t java_lines_ended() {
  return java_ctx()->lines_ended + java_lfs_before(java_ctx()->lf_counted_to);
}

// Where the two paths meet: a line is served straight from the input when
// take_plain_line finds it plain (the border is drawn there), and decoded
// otherwise.  A held character comes from the decoding, so it goes the
// decoding's way.
scan_line* java_read_line() {
  if (java_ctx()->token_start >= 0) keep_token_place();
  line_carry carry;
  // After a decoded line, a line with a marked byte in its first block is
  // decoded without a look at the stretch (escape tables are line after
  // line of such lines); any line may be decoded.
  // (The empty line a file begins with is none.)
  bool after_decoded = java_ctx()->active_line->bytes == nullptr &&
                       java_ctx()->active_line->length != 0;
  scan_line* line = java_begin_line(&carry);
  bool decode_at_once =
      after_decoded && marked_before_lf(run->input.file.bytes, run->input.file.pos);
  if (java_ctx()->held_char == 0 && !decode_at_once && take_plain_line(line, carry))
    return line;
  return decode_line(line, carry);
}

// The plain bytes after the active line (up to the first special byte) are
// plain lines whose characters are their bytes, one each: a `*/` among
// them ends the comment, and each LF before it ends a line.  The lines
// between are crossed as the line filling would leave them: the last
// crossed line ends with the last LF, at e, when a plain byte other than
// LF follows it; it carries byte e + 1 and the read position is e + 2.  A `*` just before
// the first special byte is left to the line filling, since that byte may
// begin an escape.  Crossed lines get no line record.
uint16_t java_skip_plain_comment() {
  scan_line* line = java_ctx()->active_line;
  const uint8_t* bytes = run->input.file.bytes;
  size_t start = static_cast<size_t>(line->bytes - bytes);
  size_t line_lf = start + static_cast<size_t>(line->length) - 1;
  size_t limit = special_byte_from(line_lf + 1);
  size_t end = comment_end_from(bytes, start + line->next_index, limit);
  if (end < line_lf) {
    line->next_index = static_cast<int32_t>(end - start) + 1;
    return '*';
  }
  size_t stop = end < limit ? end : limit - 1;
  line->next_index = line->length;
  // The crossed lines end with the last LF, when a plain byte follows it;
  // when another LF does, which of the two the decoding carries depends
  // on the run of LFs, and the lines are left to the line filling, which
  // serves them as records (take_plain_line walks such a run once).
  size_t last =
      stop > line_lf + 1 ? last_lf_before(bytes, line_lf + 1, stop) : stop;
  // No line to cross: the `*/` or the stretch's end is in the next line.
  if (last == stop || bytes[last + 1] == '\n') return LF_CHAR;
  take_plain_lines(line_lf + 1, last + 1);
  line->carry_char = bytes[last + 1];
  line->carry_from_escape = 0;
  run->input.file.pos = last + 2;
  if (end == limit) return LF_CHAR;
  line = java_read_line();
  line->next_index = static_cast<int32_t>(end - (last + 1)) + 1;
  return '*';
}

// A plain record may hold several lines: the column before a character
// counts from the LF before it in the record, if any (after an LF, a line
// begins at column 0).
int64_t java_column_at(scan_line* line, int32_t index) {
  int32_t i = line->column_index;
  int64_t column = line->column_before;
  size_t lfs = line->column_lfs;
  if (index < i) {
    // A tab's width depends on the column it stands at, so columns add up
    // forwards only: walk index's line from its start.
    int32_t from = i;
    for (i = index; i > 0 && java_line_char(line, i - 1) != LF_CHAR; --i) {
    }
    if (line->bytes != nullptr)
      lfs -= count_lfs(line->bytes, static_cast<size_t>(i),
                       static_cast<size_t>(from));
    else
      for (int32_t k = i; k < from; ++k) lfs -= line->text[k] == LF_CHAR;
    column = 0;
  } else if (line->bytes != nullptr && index - i > 16) {
    // The lines of the record before index's are crossed a block at a
    // time, so that a place costs the bytes since the last one (the
    // comments between tokens included) at block speed.
    size_t lf = last_lf_before(line->bytes, static_cast<size_t>(i),
                               static_cast<size_t>(index));
    if (lf != static_cast<size_t>(index)) {
      lfs += count_lfs(line->bytes, static_cast<size_t>(i), lf + 1);
      i = static_cast<int32_t>(lf) + 1;
      column = 0;
    }
  }
  for (; i < index; ++i) {
    uint16_t ch = java_line_char(line, i);
    if (ch == LF_CHAR) {
      ++lfs;
      column = 0;
    } else {
      column = java_column_after(column, ch, java_line_escaped(line, i));
    }
  }
  line->column_index = i;
  line->column_before = column;
  line->column_lfs = lfs;
  return column;
}

int64_t java_plain_column(size_t from, size_t at) {
  scan_context* c = java_ctx();
  const uint8_t* bytes = run->input.file.bytes;
  size_t i = from;
  int64_t column = 0;
  if (c->column_mark_at >= from && c->column_mark_at <= at) {
    i = c->column_mark_at;
    column = c->column_mark;
  }
  size_t lf = last_lf_before(bytes, i, at);
  if (lf != at) {
    i = lf + 1;
    column = 0;
  }
  for (; i < at; ++i) column = java_column_after(column, bytes[i], 0);
  c->column_mark_at = at;
  c->column_mark = column;
  return column;
}

void java_unget_failed() {
  report_fatal("can't unget unicode - java_unget_unicode");
}

const char* java_char_display(uint16_t ch, int escaped) {
  char(&text)[8] = static_cast<lexer_run*>(run)->char_display;
  if (escaped || ch > 0x80) {
    snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(ch));
  } else {
    text[0] = static_cast<char>(ch);
    text[1] = '\0';
  }
  return text;
}
