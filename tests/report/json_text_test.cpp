// The JSON texts of the --format=json records: every escape, the strict
// reading of UTF-8 with its replacement character, and paths as text or
// base64 bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "report/json_text.h"

namespace {

// Returns the JSON string written for the bytes, quotes included. The buffer starts zeroed and its
// storage is released with free, so the text is copied out first.
std::string as_string(const std::string& bytes) {
  json_buffer out{};
  json_put_string(&out, bytes.data(), bytes.size());
  std::string result(out.bytes, out.length);
  free(out.bytes);
  return result;
}

// The path goes in as a C string without a length, so it ends at its first NUL, unlike the bytes
// given to as_string.
std::string as_path(const std::string& path) {
  json_buffer out{};
  json_put_path(&out, path.c_str());
  std::string result(out.bytes, out.length);
  free(out.bytes);
  return result;
}

// The cases include zero, which must still give one digit, and the largest 64-bit value, which
// needs twenty.
TEST(JsonText, NumbersInDecimal) {
  const std::pair<unsigned long long, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {10, "10"}, {1000000, "1000000"},
      {18446744073709551615ull, "18446744073709551615"}};
  for (const auto& c : cases) {
    json_buffer out{};
    json_put_number(&out, c.first);
    EXPECT_EQ(std::string(out.bytes, out.length), c.second);
    free(out.bytes);
  }
}

TEST(JsonText, EveryControlCharacterIsEscaped) {
  const char* const expected[32] = {
      "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005",
      "\\u0006", "\\u0007", "\\b",     "\\t",     "\\n",     "\\u000b",
      "\\f",     "\\r",     "\\u000e", "\\u000f", "\\u0010", "\\u0011",
      "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
      "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d",
      "\\u001e", "\\u001f"};
  for (int c = 0; c < 32; ++c) {
    SCOPED_TRACE(c);
    // The character is appended as a char, not through a C string, so that the NUL of the first
    // round stays inside the text instead of ending it.
    std::string between = std::string("a") + static_cast<char>(c) + "b";
    EXPECT_EQ(as_string(between), std::string("\"a") + expected[c] + "b\"");
  }
}

TEST(JsonText, QuotesBackslashesAndCharacters) {
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"empty", "", "\"\""},
      {"quote and backslash", "say \"a\\b\"", "\"say \\\"a\\\\b\\\"\""},
      {"a slash and DEL stay as they are", "a/b\x7f", "\"a/b\x7f\""},
      {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
       "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
      {"the edges of the ranges", "\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf",
       "\"\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(as_string(c.bytes), c.expected);
  }
}

// Plain bytes are crossed eight at a time: each byte value, at every
// offset of a run of plain bytes that spans words, is escaped as it is
// alone (a text shorter than a word is read a byte at a time).
TEST(JsonText, EveryByteAtEveryOffsetOfAWord) {
  for (int c = 0; c < 256; ++c) {
    // The byte alone sets the expectation, with its two quotes cut off. A byte from 0x80 up is
    // malformed alone and stays so before a 'y', which continues no sequence.
    std::string alone = as_string(std::string(1, static_cast<char>(c)));
    std::string escaped = alone.substr(1, alone.size() - 2);
    // The text is 25 bytes long at every k: three words of eight and one byte over. At k = 24 the
    // tested byte is the last one, past the whole words.
    for (size_t k = 0; k <= 24; ++k) {
      SCOPED_TRACE("byte " + std::to_string(c) + " after " + std::to_string(k));
      std::string text = std::string(k, 'x') + static_cast<char>(c) + std::string(24 - k, 'y');
      EXPECT_EQ(as_string(text),
                "\"" + std::string(k, 'x') + escaped + std::string(24 - k, 'y') + "\"");
    }
  }
}

// Each maximal part of a sequence that is not well formed is one U+FFFD,
// as Python's bytes.decode("utf-8", "replace") gives it.
TEST(JsonText, InvalidUtf8BecomesTheReplacementCharacter) {
  const std::string r = "\xef\xbf\xbd";
  // A part ends where the next byte can't continue it. In E0 80 80 the first 80 is out of range
  // after E0, so each byte is replaced by itself, while F0 9F 98 is a good beginning cut short and
  // gives a single replacement. Some literals are split because a following letter such as b or A
  // would be read as another digit of the hexadecimal escape.
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"a byte that begins nothing", "a\xff" "b", "a" + r + "b"},
      {"lone continuation bytes", "\x80\xbf", r + r},
      {"an overlong NUL", "\xc0\x80", r + r},
      {"an overlong three-byte form", "\xe0\x80\x80", r + r + r},
      {"a surrogate", "\xed\xa0\x80", r + r + r},
      {"past U+10FFFF", "\xf4\x90\x80\x80", r + r + r + r},
      {"F5 begins nothing", "\xf5\x80", r + r},
      {"a three-byte form cut by a letter", "\xe2\x82" "A", r + "A"},
      {"a four-byte form cut by the end", "\xf0\x9f\x98", r},
      {"a cut form before a quote", "\xc3\"", r + "\\\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The yes-or-no check must reject the same bytes that the writer replaces.
    EXPECT_FALSE(json_is_utf8(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(as_string(c.bytes), "\"" + c.expected + "\"");
  }
}

TEST(JsonText, PathsAreTextWhenUtf8AndBase64BytesOtherwise) {
  // The object's key tells the two forms apart. The last three cases cover each padding length:
  // the single byte FF splits into the six-bit groups 63 and 48, giving "/w" and two pads.
  const struct {
    const char* name;
    std::string path;
    std::string expected;
  } cases[] = {
      {"plain", "src/A.java", "{\"text\":\"src/A.java\"}"},
      {"escaped", "a\"b\\c\n\x01.java", "{\"text\":\"a\\\"b\\\\c\\n\\u0001.java\"}"},
      {"UTF-8", "d\xc3\xa9j\xc3\xa0.java", "{\"text\":\"d\xc3\xa9j\xc3\xa0.java\"}"},
      {"Latin-1, two bytes over a group", "dir/\xe9t\xe9.java",
       "{\"bytes\":\"ZGlyL+l06S5qYXZh\"}"},
      {"one byte: two pads", "\xff", "{\"bytes\":\"/w==\"}"},
      {"two bytes: one pad", "a\xff", "{\"bytes\":\"Yf8=\"}"},
      {"three bytes: none", "ab\xff", "{\"bytes\":\"YWL/\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(as_path(c.path), c.expected);
  }
}

}  // namespace
