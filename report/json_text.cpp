#include "report/json_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/memory.h"

namespace {

// The well-formed UTF-8 sequences, by their first byte: how many bytes
// follow it, and the range of the second (every later one is 80..BF).
struct utf8_lead {
  unsigned char more;
  unsigned char low, high;  // of the second byte
};

utf8_lead lead_of(unsigned char byte) {
  if (byte < 0x80) return {0, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF};
  if (byte == 0xE0) return {2, 0xA0, 0xBF};  // no overlong form
  if (byte == 0xED) return {2, 0x80, 0x9F};  // no surrogate
  if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF};
  if (byte == 0xF0) return {3, 0x90, 0xBF};  // no overlong form
  if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF};
  if (byte == 0xF4) return {3, 0x80, 0x8F};  // nothing past U+10FFFF
  return {0xFF, 0, 0};  // a continuation byte, C0, C1 or F5..FF
}

// The sequence at bytes[0 .. left), left > 0: its length when it is well
// formed, else 0 with *skipped set to the length of its maximal part that
// could begin a well-formed one (at least 1).
size_t utf8_sequence(const unsigned char* bytes, size_t left, size_t* skipped) {
  utf8_lead lead = lead_of(bytes[0]);
  *skipped = 1;
  if (lead.more == 0) return 1;
  if (lead.more == 0xFF) return 0;
  for (size_t i = 1; i <= lead.more; ++i) {
    unsigned char low = i == 1 ? lead.low : 0x80;
    unsigned char high = i == 1 ? lead.high : 0xBF;
    if (i >= left || bytes[i] < low || bytes[i] > high) {
      *skipped = i;
      return 0;
    }
  }
  return lead.more + 1u;
}

const char hex_digits[] = "0123456789abcdef";

// The bytes a JSON string holds as they are: ASCII but the controls, `"`
// and `\`.  A table, since every byte of every name is tested.
struct byte_set {
  bool of[256];
};
constexpr byte_set make_plain_bytes() {
  byte_set s{};
  for (int c = 0x20; c < 0x80; ++c) s.of[c] = c != '"' && c != '\\';
  return s;
}
constexpr byte_set plain_bytes = make_plain_bytes();

// Whether each of the eight bytes of w is in plain_bytes: none at or
// above 0x80, below 0x20, `"` or `\`.  For n <= 0x80,
// (w - n * ones) & ~w has a top bit set if and only if some byte of w is
// below n; a byte equal to c is a zero byte (below 1) of w ^ (c * ones).
bool plain_word(uint64_t w) {
  constexpr uint64_t ones = 0x0101010101010101u;
  uint64_t quotes = w ^ ('"' * ones);
  uint64_t backslashes = w ^ ('\\' * ones);
  uint64_t stops = w | ((w - 0x20 * ones) & ~w) | ((quotes - ones) & ~quotes) |
                   ((backslashes - ones) & ~backslashes);
  return (stops & (0x80 * ones)) == 0;
}

}  // namespace

void json_grow(json_buffer* out, size_t size) {
  size_t capacity = out->capacity < 256 ? 256 : out->capacity;
  while (capacity - out->length <= size) capacity *= 2;
  out->bytes = static_cast<char*>(realloc_checked(out->bytes, capacity));
  out->capacity = capacity;
}

void json_put_text(json_buffer* out, const char* text) {
  json_put(out, text, strlen(text));
}

// Written by hand: a record holds several numbers per type, and printf's
// parsing of its format was a tenth of a record's cost.
void json_put_number(json_buffer* out, unsigned long long value) {
  char digits[24];
  char* start = digits + sizeof digits;
  do {
    *--start = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  json_put(out, start, static_cast<size_t>(digits + sizeof digits - start));
}

bool json_is_utf8(const char* text, size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t skipped;
  for (size_t at = 0; at < length;) {
    size_t size = utf8_sequence(bytes + at, length - at, &skipped);
    if (size == 0) return false;
    at += size;
  }
  return true;
}

void json_put_escaped(json_buffer* out, const char* text, size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // Bytes that need no escape are put a run at a time.
  size_t run = 0;
  for (size_t at = 0; at < length;) {
    // Eight at a time while they are: paths and names are mostly plain
    // (1 % of a record's instructions over a corpus).
    for (uint64_t w; length - at >= 8; at += 8) {
      memcpy(&w, bytes + at, 8);
      if (!plain_word(w)) break;
    }
    if (at == length) break;
    unsigned char c = bytes[at];
    if (plain_bytes.of[c]) {
      ++at;
      continue;
    }
    size_t skipped;
    size_t size = utf8_sequence(bytes + at, length - at, &skipped);
    if (size > 1) {
      at += size;
      continue;
    }
    json_put(out, text + run, at - run);
    if (size == 0) {
      json_put_text(out, "\xEF\xBF\xBD");  // U+FFFD
      at += skipped;
    } else if (c == '"' || c == '\\') {
      json_put_char(out, '\\');
      json_put_char(out, static_cast<char>(c));
      ++at;
    } else if (c >= 0x08 && c <= 0x0D && c != 0x0B) {
      static const char short_forms[] = "btn-fr";  // \x08 to \x0D
      json_put_char(out, '\\');
      json_put_char(out, short_forms[c - 0x08]);
      ++at;
    } else {
      json_put_text(out, "\\u00");
      json_put_char(out, hex_digits[c >> 4]);
      json_put_char(out, hex_digits[c & 0xF]);
      ++at;
    }
    run = at;
  }
  json_put(out, text + run, length - run);
}

void json_put_string(json_buffer* out, const char* text, size_t length) {
  json_put_char(out, '"');
  json_put_escaped(out, text, length);
  json_put_char(out, '"');
}

void json_put_path(json_buffer* out, const char* path) {
  size_t length = strlen(path);
  if (json_is_utf8(path, length)) {
    json_put_text(out, "{\"text\":");
    json_put_string(out, path, length);
    json_put_char(out, '}');
    return;
  }
  static const char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* bytes = reinterpret_cast<const unsigned char*>(path);
  json_put_text(out, "{\"bytes\":\"");
  for (size_t at = 0; at < length; at += 3) {
    size_t left = length - at;
    unsigned long group = static_cast<unsigned long>(bytes[at]) << 16;
    if (left > 1) group |= static_cast<unsigned long>(bytes[at + 1]) << 8;
    if (left > 2) group |= bytes[at + 2];
    char quad[4] = {alphabet[(group >> 18) & 63], alphabet[(group >> 12) & 63],
                    left > 1 ? alphabet[(group >> 6) & 63] : '=',
                    left > 2 ? alphabet[group & 63] : '='};
    json_put(out, quad, 4);
  }
  json_put_text(out, "\"}");
}
