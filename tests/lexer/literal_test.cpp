// Literals: what each consumes, what it pushes back, and its complaints.
#include <gtest/gtest.h>

#include <cstring>

#include "base/memory.h"
#include "lex_harness.h"
#include "lexer/scanner.h"

namespace {

// The dump puts a complaint on a line of its own, "! " and then the text, ahead of the token it
// belongs to, so the expected dumps below name these strings before INT_LIT_TK or FP_LIT_TK.
const std::string non_decimal = "! Can't express non-decimal FP literal";
const std::string octal = "! Digit out of range in octal literal";
const std::string hex_range = "! Digit out of range in hexadecimal literal";
const std::string invalid_fp = "! Invalid FP literal";
const std::string fp_char = "! Invalid character in FP literal";

// The dump gives a literal's token code but not its spelling or value, so these cases show where a
// literal ends by the tokens that follow. In "089" the 8 is taken along with the complaint and the
// 9 is left to start a second INT_LIT_TK.
TEST(Literals, Integers) {
  std::vector<dump_case> cases;
  // Each spelling doubles as its case name and must give a single token with no complaint,
  // whatever its size: the long run of f digits is wider than 64 bits and still passes.
  for (const char* one : {"0", "7", "123", "0x1F", "0X1fL", "017", "123l", "0L",
                          "0l", "0xL", "0xffffffffffffffffffffL"})
    cases.push_back({one, one, "INT_LIT_TK | $"});
  run_dump_cases(cases);
  run_dump_cases({
      {"letters after digits", "123abc", "INT_LIT_TK | ID_TK abc | $"},
      {"0 then e is not a float", "0e1", "INT_LIT_TK | ID_TK e1 | $"},
      {"0 then x-less letters", "00x1", "INT_LIT_TK | ID_TK x1 | $"},
      {"8 or 9 after a leading 0", "09", octal + " | INT_LIT_TK | $"},
      {"only the first bad digit is taken", "089",
       octal + " | INT_LIT_TK | INT_LIT_TK | $"},
      {"the bad digit ends the literal", "09.5",
       octal + " | INT_LIT_TK | FP_LIT_TK | $"},
      {"a letter after hex digits", "0xg", hex_range + " | INT_LIT_TK | $"},
      {"a letter after hex digits is taken", "0x1gh",
       hex_range + " | INT_LIT_TK | ID_TK h | $"},
      {"no hex digit: the next character is taken", "0x;",
       "! No digit specified for hexadecimal literal | INT_LIT_TK | $"},
      {"no hex digit at the end", "0x",
       "! No digit specified for hexadecimal literal | INT_LIT_TK | $"},
      {"a dot after hex digits", "0x1F.", non_decimal + " | FP_LIT_TK | $"},
      {"a lone dot", ". a", "DOT_TK | ID_TK a | $"},
      {"a dot between names", "a.b", "ID_TK a | DOT_TK | ID_TK b | $"},
      {"a dot before an exponent letter", ".e1", "DOT_TK | ID_TK e1 | $"},
      {"a dot at the end", "a.", "ID_TK a | DOT_TK | $"},
  });
}

TEST(Literals, FloatingPoint) {
  std::vector<dump_case> cases;
  // "1e5+3" is a single token because one sign is accepted after the exponent digits. The last
  // spelling is 1.5 with both digits written as escapes.
  for (const char* one :
       {".5", "1.", "1.5", "1.5e-3", "1e10", "1E+2f", "12f", "3d", "0f", "0F",
        "0d", "0D", "0.e1", "0.5", "1e5+3", "1.5E-3D", "\\u0031.\\u0035"})
    cases.push_back({one, one, "FP_LIT_TK | $"});
  run_dump_cases(cases);
  // A character that draws a complaint is not always consumed. In "1.2.3" the second dot is left
  // for the next token, which is therefore ".3", an FP_LIT_TK and not an integer; in "1ef" the f
  // goes with the literal, so no identifier follows.
  run_dump_cases({
      {"suffix then letters", "1.5fx", "FP_LIT_TK | ID_TK x | $"},
      {"leading zeros make it look octal", "00e1",
       non_decimal + " | FP_LIT_TK | $"},
      {"octal-looking with a fraction", "012.5",
       non_decimal + " | FP_LIT_TK | $"},
      {"hex with a fraction", "0x1.5", non_decimal + " | FP_LIT_TK | $"},
      {"an exponent without digits", "1e", invalid_fp + " | FP_LIT_TK | $"},
      {"an exponent with only a sign", "1e+", invalid_fp + " | FP_LIT_TK | $"},
      {"an exponent with only a suffix", "1ef",
       invalid_fp + " | FP_LIT_TK | $"},
      {"a second dot", "1.2.3", fp_char + " | FP_LIT_TK | FP_LIT_TK | $"},
      {"a second exponent", "1e5e5", fp_char + " | FP_LIT_TK | ID_TK e5 | $"},
      {"one sign after the exponent digits", "1e5+3+4",
       "FP_LIT_TK | PLUS_TK | INT_LIT_TK | $"},
      {"a sign without exponent ends the literal", "1.5+2",
       "FP_LIT_TK | PLUS_TK | INT_LIT_TK | $"},
      {"a fraction without integer part, then an empty exponent", ".5e",
       invalid_fp + " | FP_LIT_TK | $"},
  });
}

TEST(Literals, Characters) {
  std::vector<dump_case> cases;
  // A quote directly after the opening quote counts as content, so three quotes make one literal.
  // The bytes C3 A9 are one character in UTF-8.
  for (const char* one : {"'a'", "'\\n'", "'\\''", "'\\101'", "'''", "'\\\\'",
                          "'\\u0041'", "'\\7'", "'\xC3\xA9'"})
    cases.push_back({one, one, "CHAR_LIT_TK | $"});
  run_dump_cases(cases);
  // A closing quote missing at the line end draws both complaints, in this order; the end of input
  // gives the same pair.
  const std::string open_line =
      "! Character literal not terminated at end of line | "
      "! Syntax error in character literal";
  // In 'ab' the b stands where the closing quote is expected and is used up with the complaint.
  // The last quote then opens a literal that meets the end of input, hence the second CHAR_LIT_TK.
  // Octal 477 is 319, above the limit of 255.
  run_dump_cases({
      {"two characters: the second quote opens another literal", "'ab'",
       "! Syntax error in character literal | CHAR_LIT_TK | " + open_line +
           " | CHAR_LIT_TK | $"},
      {"the line ends after the content", "'a\nb",
       open_line + " | CHAR_LIT_TK | ID_TK b | $"},
      {"a line break as content", "'\n'", "CHAR_LIT_TK | $"},
      {"a bad escape", "'\\q'",
       "! Illegal character in escape sequence | CHAR_LIT_TK | $"},
      {"an escape out of range", "'\\477'",
       "! Literal octal escape out of range | CHAR_LIT_TK | $"},
      {"the end right after the quote", "'", open_line + " | CHAR_LIT_TK | $"},
  });
}

// The text a string literal leaves in the scratch pool.
std::string string_text(const std::string& input, std::string* dump) {
  // The first load sets up the pool, so it has to come before the reserve; a test run by itself
  // would otherwise reserve from a pool not yet initialised.
  load_input("");
  // An empty object with room to spare: the literal is built right here.
  const char* start = scratch_pool_reserve(256);
  *dump = dump_tokens(input);
  // The copy stops at the first zero byte, so U+0000 in a literal shows up here only as the pair
  // C0 80. The 256 bytes reserved exceed the longest text these tests expect, a run of 90
  // characters and 9 bytes after it.
  return std::string(start);
}

TEST(Literals, StringTexts) {
  const std::string illegal = "! Illegal character in escape sequence";
  const std::string range = "! Literal octal escape out of range";
  const std::string open = "! String not terminated at end of line.";
  // Octal digits are worth three bits each: \12 is 10, a line feed, and \0377 stops after 037,
  // which is 31 or 0x1F, leaving the 7 as text. An 8 or 9 needs a fourth bit, which overlaps the
  // digit before: \99 gives 72 | 9 = 73, the letter I.
  struct {
    const char* name;
    std::string input;
    std::string text;
    std::string dump;
  } cases[] = {
      {"plain", "\"abc\"", "abc", "STRING_LIT_TK | $"},
      {"an escaped quote does not end it", "\"a\\\"b\"", "a\"b",
       "STRING_LIT_TK | $"},
      {"single-character escapes", "\"\\b\\t\\n\\f\\r\\'\\\\\"",
       "\b\t\n\f\r'\\", "STRING_LIT_TK | $"},
      {"\\0 is U+0000", "\"\\0\"", "\xC0\x80", "STRING_LIT_TK | $"},
      {"a bad escape", "\"\\q\"", "\xEF\xBF\x81",
       illegal + " | STRING_LIT_TK | $"},
      {"an escape after an escaped backslash", "\"\\\\\\u0075\"", "\\u",
       "STRING_LIT_TK | $"},
      {"a u after an escaped backslash", "\"\\u005cu\"", "\xEF\xBF\x81",
       illegal + " | STRING_LIT_TK | $"},
      {"an octal escape out of range", "\"\\400\"", "\xEF\xBF\x81",
       range + " | STRING_LIT_TK | $"},
      {"at most three digits", "\"\\0377\"",
       "\x1F"
       "7",
       "STRING_LIT_TK | $"},
      {"8 and 9 overlap their neighbour", "\"\\18\\99\"", "\x08I",
       "STRING_LIT_TK | $"},
      {"two digits", "\"\\12x\"", "\nx", "STRING_LIT_TK | $"},
      {"a backslash at the end of the line continues it", "\"a\\\nb\"", "a\nb",
       "STRING_LIT_TK | $"},
      {"an escaped line break inside", "\"a\\u005cnb\"", "a\nb",
       "STRING_LIT_TK | $"},
      {"wide characters", "\"\xC3\xA9\xE2\x82\xAC\"", "\xC3\xA9\xE2\x82\xAC",
       "STRING_LIT_TK | $"},
      {"unterminated at the line end", "\"abc\nx", "abc",
       open + " | STRING_LIT_TK | ID_TK x | $"},
      {"unterminated at the end of input", "\"abc", "abc",
       open + " | STRING_LIT_TK | $"},
      {"a bad escape at the end of input", "\"\\", "\xEF\xBF\x81",
       illegal + " | " + open + " | STRING_LIT_TK | $"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dump;
    // The dump is filled in by this call, so it can be compared only afterwards.
    EXPECT_EQ(string_text(c.input, &dump), c.text);
    EXPECT_EQ(dump, c.dump);
  }
}

// Plain runs of a string are found eight characters at a time and appended
// in one step: each way a run is cut, after runs of 0 to 90 characters
// (past a line chunk, so that runs end in the slack of a full line).
TEST(Literals, StringRunsCutEveryWay) {
  const std::string open = "! String not terminated at end of line.";
  struct {
    const char* name;
    // Held as std::string because it may contain a zero byte: the NUL case passes its length, 3,
    // or the text would end before it began.
    std::string input;  // after the run
    std::string text;   // what the literal holds after the run
    std::string dump;
  } cuts[] = {
      {"the closing quote", "\" x", "", "STRING_LIT_TK | ID_TK x | $"},
      {"an escape", "\\tq\"", "\tq", "STRING_LIT_TK | $"},
      {"an escaped quote", "\\\"q\"", "\"q", "STRING_LIT_TK | $"},
      {"a \\u escape", "\\u0041q\"", "Aq", "STRING_LIT_TK | $"},
      {"an escaped NUL", "\\u0000q\"", std::string("\xC0\x80q"),
       "STRING_LIT_TK | $"},
      {"a wide character", "\xC3\xA9q\"", "\xC3\xA9q", "STRING_LIT_TK | $"},
      {"DEL and U+0080", "\x7F\xC2\x80\"", "\x7F\xC2\x80",
       "STRING_LIT_TK | $"},
      {"U+7FFF, U+8000 and U+8001", "\\u7fff\\u8000\\u8001\"",
       "\xE7\xBF\xBF\xE8\x80\x80\xE8\x80\x81", "STRING_LIT_TK | $"},
      {"a NUL byte", std::string("\0q\"", 3), std::string("\xC0\x80q"),
       "STRING_LIT_TK | $"},
      {"the line end", "\r\nx", "", open + " | STRING_LIT_TK | ID_TK x | $"},
      {"the end of input", "", "", open + " | STRING_LIT_TK | $"},
  };
  // No quote, backslash or line end may appear here, since it would cut the run early. The 11
  // characters share no factor with the block size of 8, so as runs grow each one lands on each
  // position of a block counted from the run's start.
  const std::string plain = "a Z~!#/*[\t\x01";
  for (const auto& c : cuts) {
    for (int n = 0; n <= 90; ++n) {
      std::string run;
      for (int i = 0; i < n; ++i) run += plain[i % plain.size()];
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(n));
      std::string dump;
      // Only the opening quote is added here; the closing one, if there is one, is part of the
      // cut.
      EXPECT_EQ(string_text("\"" + run + c.input, &dump), run + c.text);
      EXPECT_EQ(dump, c.dump);
    }
  }
}

}  // namespace
