// JSON texts for the records of --format=json: strings escaped as JSON
// requires, and file names in a form that keeps every byte.
#ifndef JDECLS_REPORT_JSON_TEXT_H
#define JDECLS_REPORT_JSON_TEXT_H

#include <cstddef>
#include <cstring>

// A text being made: bytes[0 .. length) of a block of `capacity` bytes,
// grown as needed (realloc_checked).  Zero-initialised it is empty; it is
// kept zero-terminated once anything is put in it.
struct json_buffer {
  char* bytes;
  size_t length;
  size_t capacity;
};

// Makes room for `size` more bytes and the zero after them.
void json_grow(json_buffer* out, size_t size);
// Inline, with the room tested once: a record is made of many short
// pieces, and a call with a copy of unknown length for each was a fifth of
// its cost.
inline void json_put(json_buffer* out, const char* bytes, size_t size) {
  if (out->capacity - out->length <= size) json_grow(out, size);
  memcpy(out->bytes + out->length, bytes, size);
  out->length += size;
  out->bytes[out->length] = '\0';
}
inline void json_put_char(json_buffer* out, char c) {
  if (out->capacity - out->length <= 1) json_grow(out, 1);
  out->bytes[out->length++] = c;
  out->bytes[out->length] = '\0';
}
// A zero-terminated text, as it is.
void json_put_text(json_buffer* out, const char* text);
// A string literal, its length known where it is written.
template <size_t N>
inline void json_put_literal(json_buffer* out, const char (&text)[N]) {
  json_put(out, text, N - 1);
}
void json_put_number(json_buffer* out, unsigned long long value);

// `text` (`length` bytes) as a JSON string, quotes and all: `"` and `\`
// escaped with a backslash, the control characters U+0000 to U+001F as
// \b, \t, \n, \f, \r or else \u00XX, every other character as its UTF-8
// bytes.  The bytes are read as UTF-8 in Unicode's strict form (no
// overlong form, no surrogate, nothing past U+10FFFF); each maximal part
// of a sequence that is not well formed is written as one U+FFFD, as
// Unicode recommends (and Python's "replace" does).
void json_put_string(json_buffer* out, const char* text, size_t length);
// The same without the quotes.  A text that ends where an ASCII character
// follows is escaped alike alone and as the start of a longer one, so that
// a prefix shared by many strings may be escaped once.
void json_put_escaped(json_buffer* out, const char* text, size_t length);

// Whether the bytes are well-formed UTF-8, in the same strict form.
bool json_is_utf8(const char* text, size_t length);

// A file name: {"text":"NAME"} when it is well-formed UTF-8, else
// {"bytes":"BASE64"}, its bytes in standard base64 with padding.
void json_put_path(json_buffer* out, const char* path);

#endif
