// Nothing a source file holds may crash the scanner or make it loop: every
// input ends its token stream with the end-of-input line.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lex_harness.h"
#include "lexer/char_input.h"

namespace {

bool ends_the_stream(const std::string& dump) {
  return dump.size() >= 1 && dump.compare(dump.size() - 1, 1, "$") == 0;
}

TEST(Robustness, CutAndMalformedInputs) {
  const char* inputs[] = {
      "\\",       "\\u",     "\\u1",     "\\u12",  "\\u123", "\"",       "'",
      "'\\",      "/*",      "/**",      "/**\n@", "/***",   "0x",       "0.",
      "1e",       "\r",      "\n\r\r\n", "\x1A",   "\xF0",   "\xE2\x82", "\xC3",
      "\xFF\xFE", "a\\u000", "\"\\u00",  "\\\\\\"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    EXPECT_TRUE(ends_the_stream(dump_tokens(input)));
  }
}

// Random bytes drawn mostly from the characters the rules care about.
TEST(Robustness, GeneratedInputs) {
  // The array's own terminating zero puts NUL bytes in the mix too.
  static const char kinds[] =
      "\\u0aAfF9./*@'\"\r\n\t xXeE+-Ll=<>|&\x1A\xC3\xA9\xE2\x82\xAC\xF0\x80"
      "\xBF\xEF";
  const std::string alphabet(kinds, sizeof kinds);
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    int length = static_cast<int>(random() % 64);
    for (int i = 0; i < length; ++i)
      input += alphabet[random() % alphabet.size()];
    std::string dump = dump_tokens(input);
    ASSERT_TRUE(ends_the_stream(dump)) << testing::PrintToString(input);
  }
}

TEST(Robustness, LargeInputs) {
  const size_t big = 20u << 20;
  {
    SCOPED_TRACE("a 20 MB identifier on one line");
    std::string input(big, 'x');
    EXPECT_EQ(dump_tokens(input).size(),
              big + std::string("ID_TK  | $").size());
    // Geometric growth: the capacity stays within half a line of the need.
    EXPECT_LE(java_ctx()->active_line->capacity,
              java_ctx()->active_line->length * 3 / 2 + 80);
  }
  {
    SCOPED_TRACE("20 MB of backslashes");
    EXPECT_EQ(dump_tokens(std::string(big, '\\')),
              "! Invalid character '\\' in input | $");
    EXPECT_EQ(java_ctx()->active_line->length, static_cast<int32_t>(big + 1));
  }
  {
    SCOPED_TRACE("20 MB of backslashes in a comment, then an escape");
    std::string input = "/*" + std::string(big, '\\') + "\\u002a/ a";
    EXPECT_EQ(dump_tokens(input), "ID_TK a | $");
  }
  {
    SCOPED_TRACE("an even run of backslashes: the last one is ordinary");
    std::string input = std::string(100000, '\\') + "u0041";
    load_input(input);
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(java_next_unicode(), '\\') << i;
    EXPECT_EQ(java_next_unicode(), 'u');
  }
  {
    SCOPED_TRACE("an odd run: the last one begins an escape");
    std::string input = std::string(100000, '\\') + "\\u0041";
    load_input(input);
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(java_next_unicode(), '\\') << i;
    EXPECT_EQ(java_next_unicode(), 'A');
  }
  {
    SCOPED_TRACE("control characters");
    std::string input;
    for (int i = 0; i < 100000; ++i) input += static_cast<char>(i % 32);
    EXPECT_TRUE(ends_the_stream(dump_tokens(input)));
  }
}

}  // namespace
