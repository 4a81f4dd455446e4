#include "report/json_text.h"

#include <cstring>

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

}  // namespace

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

void json_append_string(std::string& out, const char* text, size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  out += '"';
  for (size_t at = 0; at < length;) {
    unsigned char c = bytes[at];
    size_t skipped;
    size_t size = utf8_sequence(bytes + at, length - at, &skipped);
    if (size == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      at += skipped;
      continue;
    }
    if (size > 1) {
      out.append(text + at, size);
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20) {
      out += static_cast<char>(c);
    } else {
      static const char short_forms[] = "btnvfr";  // \x08 to \x0D
      if (c >= 0x08 && c <= 0x0D && c != 0x0B) {
        out += '\\';
        out += short_forms[c - 0x08];
      } else {
        out += "\\u00";
        out += hex_digits[c >> 4];
        out += hex_digits[c & 0xF];
      }
    }
    at += size;
  }
  out += '"';
}

void json_append_path(std::string& out, const char* path) {
  size_t length = strlen(path);
  if (json_is_utf8(path, length)) {
    out += "{\"text\":";
    json_append_string(out, path, length);
    out += '}';
    return;
  }
  static const char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* bytes = reinterpret_cast<const unsigned char*>(path);
  out += "{\"bytes\":\"";
  for (size_t at = 0; at < length; at += 3) {
    size_t left = length - at;
    unsigned long group = static_cast<unsigned long>(bytes[at]) << 16;
    if (left > 1) group |= static_cast<unsigned long>(bytes[at + 1]) << 8;
    if (left > 2) group |= bytes[at + 2];
    out += alphabet[(group >> 18) & 63];
    out += alphabet[(group >> 12) & 63];
    out += left > 1 ? alphabet[(group >> 6) & 63] : '=';
    out += left > 2 ? alphabet[group & 63] : '=';
  }
  out += "\"}";
}
