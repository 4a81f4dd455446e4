// The scanner at level 25: the tokens it adds at their borders, the words
// of its keyword list, numbers, text blocks, identifiers of Unicode 16.0,
// and the same inputs at level 1.1, where nothing of it applies.
#include <gtest/gtest.h>

#include <cstdint>

#include "lex_harness.h"
#include "lexer/scanner.h"
#include "lexer/scanner_parts.h"

namespace {

// The dump at `level`; the run's level is 1.1 again afterwards.
std::string dump_at(java_level level, const std::string& bytes) {
  // The level is a setting outside dump_tokens, which loads and scans the bytes in one call, so it
  // has to be in place before that call.
  java_set_level(level);
  std::string dump = dump_tokens(bytes);
  // The dump is held in a local so that the level can go back before returning. Tests that call
  // dump_tokens directly, such as those that expect `->` to be MINUS_TK and GT_TK, rely on finding
  // level 1.1 here.
  java_set_level(JAVA_LEVEL_1_1);
  return dump;
}

// Each case's input, dumped at level 25 and at level 1.1.
struct level_case {
  const char* name;
  // A std::string and not a char pointer, because an input may hold a NUL byte: "A\0B c" is built
  // with its length of 5.
  std::string input;
  std::string at25;
  // An invalid character ends the token stream, so a dump that stops at a complaint says nothing
  // of the text behind it: for "@interface A" it holds the complaint and "$", and `interface` is
  // never reached.
  std::string at11;
};

// Scanning the same bytes at both levels shows two things at once: that level 25 has the new rule,
// and that the rule has not leaked into level 1.1. Where a rule is common to both, the two
// expected dumps are equal.
void run_level_cases(const std::vector<level_case>& cases) {
  for (const level_case& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT and not ASSERT, so that a mismatch here still lets the level 1.1 dump and the
    // remaining cases run. The failed expression, with at25 or at11 in it, tells which level
    // differed.
    EXPECT_EQ(dump_at(JAVA_LEVEL_25, c.input), c.at25);
    EXPECT_EQ(dump_at(JAVA_LEVEL_1_1, c.input), c.at11);
  }
}

// Each case's input, dumped at level 25 alone.
void run_level25_cases(const std::vector<dump_case>& cases) {
  // The harness's run_dump_cases does not set a level and would scan these inputs at 1.1, hence a
  // loop of its own over the same case type.
  for (const dump_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dump_at(JAVA_LEVEL_25, c.input), c.dump);
  }
}

// The longest operator wins at each position, from left to right. In "-->" the scanner takes `--`
// first, which leaves `>` and no arrow. In "->>" level 25 takes `->` and leaves `>`, while level
// 1.1 has no arrow, takes `-` alone and then joins `>>` into SRS_TK.
TEST(Level25, OperatorsAtTheirBorders) {
  // The dots need the most look-ahead. "...." is an ellipsis and one dot, and ".." stays two dots.
  // In "a...5" level 25 takes three dots and then the integer 5; level 1.1 takes two single dots
  // and then reads ".5" as a floating-point literal.
  run_level_cases({
      {"-> and - >", "a->b - > c",
       "ID_TK a | ARROW_TK | ID_TK b | MINUS_TK | GT_TK | ID_TK c | $",
       "ID_TK a | MINUS_TK | GT_TK | ID_TK b | MINUS_TK | GT_TK | ID_TK c | $"},
      {"--> and ->> take the longest first", "--> ->>",
       "DECR_TK | GT_TK | ARROW_TK | GT_TK | $",
       "DECR_TK | GT_TK | MINUS_TK | SRS_TK | $"},
      {":: and : :", "a::b : : c ? d : e",
       "ID_TK a | COLON_COLON_TK | ID_TK b | REL_CL_TK | REL_CL_TK | "
       "ID_TK c | REL_QM_TK | ID_TK d | REL_CL_TK | ID_TK e | $",
       "ID_TK a | REL_CL_TK | REL_CL_TK | ID_TK b | REL_CL_TK | REL_CL_TK | "
       "ID_TK c | REL_QM_TK | ID_TK d | REL_CL_TK | ID_TK e | $"},
      {"::: is :: then :", ":::", "COLON_COLON_TK | REL_CL_TK | $",
       "REL_CL_TK | REL_CL_TK | REL_CL_TK | $"},
      {"... and .. and ....", "... .. ....",
       "ELLIPSIS_TK | DOT_TK | DOT_TK | ELLIPSIS_TK | DOT_TK | $",
       "DOT_TK | DOT_TK | DOT_TK | DOT_TK | DOT_TK | DOT_TK | DOT_TK | "
       "DOT_TK | DOT_TK | $"},
      {"a dot before a digit begins a number", "a...5 a.b",
       "ID_TK a | ELLIPSIS_TK | INT_LIT_TK | ID_TK a | DOT_TK | ID_TK b | $",
       "ID_TK a | DOT_TK | DOT_TK | FP_LIT_TK | ID_TK a | DOT_TK | "
       "ID_TK b | $"},
      {"operators before the line end", "a->\n::\n...\nb",
       "ID_TK a | ARROW_TK | COLON_COLON_TK | ELLIPSIS_TK | ID_TK b | $",
       "ID_TK a | MINUS_TK | GT_TK | REL_CL_TK | REL_CL_TK | DOT_TK | "
       "DOT_TK | DOT_TK | ID_TK b | $"},
      {"operators written with escapes", "\\u002d\\u003e \\u003a: .\\u002e.",
       "ARROW_TK | COLON_COLON_TK | ELLIPSIS_TK | $",
       "MINUS_TK | GT_TK | REL_CL_TK | REL_CL_TK | DOT_TK | DOT_TK | "
       "DOT_TK | $"},
      {"@ is a token only at level 25", "@interface A",
       "AT_TK | INTERFACE_TK | ID_TK A | $",
       "! Invalid character '@' in input | $"},
      {"shifts close type arguments as before", "A<B<C>> x >>>= 1",
       "ID_TK A | LT_TK | ID_TK B | LT_TK | ID_TK C | SRS_TK | ID_TK x | "
       "ASSIGN_ANY_TK | INT_LIT_TK | $",
       "ID_TK A | LT_TK | ID_TK B | LT_TK | ID_TK C | SRS_TK | ID_TK x | "
       "ASSIGN_ANY_TK | INT_LIT_TK | $"},
  });
}

// The reserved words are dumped by token name alone. The contextual ones can still be names in
// Java, so their tokens carry the text as an identifier's does, and the dump shows it after the
// token name.
TEST(Level25, KeywordList) {
  run_level_cases({
      {"the reserved words it adds", "assert enum strictfp _",
       "ASSERT_TK | ENUM_TK | STRICTFP_TK | UNDERSCORE_TK | $",
       "ID_TK assert | ID_TK enum | ID_TK strictfp | ID_TK _ | $"},
      {"the contextual words carry their text",
       "record sealed permits var yield when non module open opens requires "
       "transitive exports to uses provides with",
       "RECORD_TK record | SEALED_TK sealed | PERMITS_TK permits | "
       "VAR_TK var | YIELD_TK yield | WHEN_TK when | NON_TK non | "
       "MODULE_TK module | OPEN_TK open | OPENS_TK opens | "
       "REQUIRES_TK requires | TRANSITIVE_TK transitive | "
       "EXPORTS_TK exports | TO_TK to | USES_TK uses | "
       "PROVIDES_TK provides | WITH_TK with | $",
       "ID_TK record | ID_TK sealed | ID_TK permits | ID_TK var | "
       "ID_TK yield | ID_TK when | ID_TK non | ID_TK module | ID_TK open | "
       "ID_TK opens | ID_TK requires | ID_TK transitive | ID_TK exports | "
       "ID_TK to | ID_TK uses | ID_TK provides | ID_TK with | $"},
      {"non-sealed is three tokens", "non-sealed non - sealed",
       "NON_TK non | MINUS_TK | SEALED_TK sealed | NON_TK non | MINUS_TK | "
       "SEALED_TK sealed | $",
       "ID_TK non | MINUS_TK | ID_TK sealed | ID_TK non | MINUS_TK | "
       "ID_TK sealed | $"},
      {"_ alone is the keyword", "_ __ _x x_ $_",
       "UNDERSCORE_TK | ID_TK __ | ID_TK _x | ID_TK x_ | ID_TK $_ | $",
       "ID_TK _ | ID_TK __ | ID_TK _x | ID_TK x_ | ID_TK $_ | $"},
      {"near misses are identifiers", "records Record recor enums tos",
       "ID_TK records | ID_TK Record | ID_TK recor | ID_TK enums | "
       "ID_TK tos | $",
       "ID_TK records | ID_TK Record | ID_TK recor | ID_TK enums | "
       "ID_TK tos | $"},
      {"words written with escapes, in a decoded line",
       "\\u0065num rec\\u006frd \\u005f",
       "ENUM_TK | RECORD_TK record | UNDERSCORE_TK | $",
       "ID_TK enum | ID_TK record | ID_TK _ | $"},
      {"an escape may repeat its u at level 25", "\\uu0065num \\uuu0078",
       "ENUM_TK | ID_TK x | $",
       "! Non hex digit in Unicode escape sequence | "
       "! Non hex digit in Unicode escape sequence | "
       "! Non hex digit in Unicode escape sequence | "
       "! Invalid character '\\u0006' in input | $"},
      {"the keywords of level 1.1 stay", "class const goto public int",
       "CLASS_TK | CONST_TK | GOTO_TK | MODIFIER_TK 288 | INTEGRAL_TK | $",
       "CLASS_TK | CONST_TK | GOTO_TK | MODIFIER_TK 288 | INTEGRAL_TK | $"},
  });
}

// Every valid form is one literal, delimited as javac delimits it; the
// invalid ones are complained about and never split a number oddly.
TEST(Level25, Numbers) {
  // Decimal, binary, octal and hexadecimal forms, with underscores and with either case of prefix
  // and suffix. An underscore may follow a leading 0, as in 0_7, but not the prefix 0X.
  const char* ints[] = {"0",          "0b1010",  "0B1_0L",   "1_000_000",
                        "1__2",       "0x7f_ff", "0X_F",     "0_7",
                        "0777L",      "123l"};
  for (const char* text : ints) {
    SCOPED_TRACE(text);
    std::string dump = dump_at(JAVA_LEVEL_25, text);
    // The one invalid form in the list: it draws a complaint and still yields a single token. The
    // text is wrapped in a std::string because == on two char pointers would compare addresses.
    if (std::string(text) == "0X_F")
      EXPECT_EQ(dump, "! Illegal underscore in number | INT_LIT_TK | $");
    else
      EXPECT_EQ(dump, "INT_LIT_TK | $");
  }
  // A number may turn out to be floating-point late. 09.5 begins like an octal number with a bad
  // digit and is valid once the point is seen; 1f and 3D have nothing but their suffix to show it.
  // In a hexadecimal form d and f are digits until the exponent, so in 0x.8P-1d the d is a suffix
  // because it follows P-1.
  const char* fps[] = {"09.5",     "1e1_0",       "1_0.2_5e-1_0f", "0x1.8p3",
                       "0x.8P-1d", "0x1p3",       "0X1_0P+1_0F",   "1.",
                       ".5",       "1f",          "3D",            "1E+5",
                       "0.0",      "0x1.fffffeP+127f"};
  for (const char* text : fps) {
    SCOPED_TRACE(text);
    // The whole dump is compared, so a number split in two or an unwanted complaint fails as well
    // as a wrong token.
    EXPECT_EQ(dump_at(JAVA_LEVEL_25, text), "FP_LIT_TK | $");
  }
  // Where a literal stops and what follows a malformed one. 0b12 ends before the 2, which becomes
  // a second integer. A complaint about a number does not stop the scan: its literal token still
  // comes, and the tokens after it are read as usual.
  std::vector<dump_case> borders = {
      {"binary digits end at 2", "0b12", "INT_LIT_TK | INT_LIT_TK | $"},
      {"a letter after a literal is the next token", "1abc 0x1G 0b1x",
       "INT_LIT_TK | ID_TK abc | INT_LIT_TK | ID_TK G | INT_LIT_TK | "
       "ID_TK x | $"},
      {"a method on a literal's field", "1.0.x", "FP_LIT_TK | DOT_TK | ID_TK x | $"},
      {"a trailing underscore", "1_ + 2",
       "! Illegal underscore in number | INT_LIT_TK | PLUS_TK | INT_LIT_TK | $"},
      {"underscores beside the point and the exponent", "1_.5 1._5 1e_5",
       "! Illegal underscore in number | FP_LIT_TK | "
       "! Illegal underscore in number | FP_LIT_TK | "
       "! Illegal underscore in number | FP_LIT_TK | $"},
      {"a hex float needs its exponent", "0x1.8",
       "! Malformed floating-point literal | FP_LIT_TK | $"},
      {"an exponent needs digits", "1e+",
       "! Malformed floating-point literal | FP_LIT_TK | $"},
      {"prefixes without digits", "0x 0b",
       "! No digit specified for hexadecimal literal | INT_LIT_TK | "
       "! No digit specified for binary literal | INT_LIT_TK | $"},
  };
  run_level25_cases(borders);
  // Level 1.1 reads them as it always did.
  EXPECT_EQ(dump_at(JAVA_LEVEL_1_1, "0b1 1_0"),
            "INT_LIT_TK | ID_TK b1 | INT_LIT_TK | ID_TK _0 | $");
}

TEST(Level25, TextBlocks) {
  // Level 1.1 sees the opening delimiter as an empty string followed by a lone quote, which runs
  // to the line end and is complained about. The closing delimiter is read the same way, and its
  // third quote swallows the semicolon, so that dump has no SC_TK.
  run_level_cases({
      {"a text block is one string", "x = \"\"\"\n  a\n  b\n  \"\"\";",
       "ID_TK x | ASSIGN_TK | STRING_LIT_TK | SC_TK | $",
       "ID_TK x | ASSIGN_TK | STRING_LIT_TK | "
       "! String not terminated at end of line. | STRING_LIT_TK | ID_TK a | "
       "ID_TK b | STRING_LIT_TK | "
       "! String not terminated at end of line. | STRING_LIT_TK | $"},
      {"the empty string stays one", "\"\" + \"\"",
       "STRING_LIT_TK | PLUS_TK | STRING_LIT_TK | $",
       "STRING_LIT_TK | PLUS_TK | STRING_LIT_TK | $"},
  });
  // The `y` after most of the blocks proves where they closed: had a block ended early or late, y
  // would be missing or other tokens would stand before it. With four quotes in a row the first
  // three close the block and the fourth opens an ordinary string that swallows ` y`.
  std::vector<dump_case> cases = {
      {"blanks before the opening line end", "\"\"\" \t\f\r\nx\"\"\" y",
       "STRING_LIT_TK | ID_TK y | $"},
      {"one and two quotes are content", "\"\"\"\n\" \"\" \"\"\" y",
       "STRING_LIT_TK | ID_TK y | $"},
      {"an escaped quote does not close", "\"\"\"\n\\\"\"\" \"\"\" y",
       "STRING_LIT_TK | ID_TK y | $"},
      {"the first three quotes close", "\"\"\"\na\"\"\"\" y\n",
       "STRING_LIT_TK | ! String not terminated at end of line. | "
       "STRING_LIT_TK | $"},
      {"escapes: \\s, a line end, octal", "\"\"\"\na\\s\\\nb\\12\\t\"\"\" y",
       "STRING_LIT_TK | ID_TK y | $"},
      {"a line end written as an escape opens it", "\"\"\"\\u000ax\"\"\" y",
       "STRING_LIT_TK | ID_TK y | $"},
      {"the opening needs a line end", "\"\"\"x\"\"\" y",
       "! Text block opening delimiter not followed by a line end | "
       "STRING_LIT_TK | ID_TK y | $"},
      {"unterminated", "\"\"\"\nabc\n\"\"",
       "! Text block not terminated at end of input | STRING_LIT_TK | $"},
      {"\\s in a string", "\"a\\sb\" 'x' '\\s'",
       "STRING_LIT_TK | CHAR_LIT_TK | CHAR_LIT_TK | $"},
  };
  run_level25_cases(cases);
  // The escape `\s` is unknown to level 1.1, but the string is still taken to its closing quote as
  // one token.
  EXPECT_EQ(dump_at(JAVA_LEVEL_1_1, "\"a\\sb\""),
            "! Illegal character in escape sequence | STRING_LIT_TK | $");
}

// The level-25 tables answer as the JDK 25 answers: the code points are
// chosen at the borders of the classes and among the characters that
// Unicode added after 1.1's table (up to 16.0).
TEST(Level25, IdentifierTable) {
  struct ident_point {
    // 32 bits wide, since the points go up to 0x10FFFF and a supplementary one does not fit in 16.
    uint32_t cp;
    bool start;
    // Three answers, not two: an ignorable character continues an identifier but is left out of
    // its text. In this table each point that may start an identifier is also a part; the reverse
    // does not hold, as the combining mark and the digit show.
    ident25_part part;
  };
  // The tables are asked directly, without the decoder, so a lone surrogate can be tried as well.
  // ASCII is not asked for here; the lowest point is 0x00A2.
  const ident_point points[] = {
      {0x00A2, true, IDENT25_PART},       // a currency sign starts one
      {0x00AA, true, IDENT25_PART},       // ª
      {0x00AD, false, IDENT25_IGNORABLE}, // soft hyphen, a format character
      {0x00B7, false, IDENT25_NONE},      // middle dot: no part in Java
      {0x00D7, false, IDENT25_NONE},      // ×
      {0x0220, true, IDENT25_PART},       // Ƞ, after Unicode 2.0
      {0x0300, false, IDENT25_PART},      // a combining mark
      {0x0660, false, IDENT25_PART},      // an Arabic-Indic digit
      {0x200B, false, IDENT25_IGNORABLE}, // zero width space
      {0x2028, false, IDENT25_NONE},      // line separator
      {0x9FFF, true, IDENT25_PART},       // the last CJK ideograph of 14.0
      {0xD800, false, IDENT25_NONE},      // a lone surrogate
      {0xFFFD, false, IDENT25_NONE},
      {0x1D400, true, IDENT25_PART},      // 𝐀, mathematical bold A
      {0x1F600, false, IDENT25_NONE},     // an emoji
      {0x1E4D0, true, IDENT25_PART},      // Nag Mundari, 15.0
      {0x10D4A, true, IDENT25_PART},      // Garay, 16.0
      {0x16D40, true, IDENT25_PART},      // Kirat Rai, 16.0
      {0xE0001, false, IDENT25_IGNORABLE},// language tag
      {0x10FFFF, false, IDENT25_NONE},
  };
  for (const ident_point& p : points) {
    // The trace prints the point in decimal: a failure at 0x0220 is reported as 544.
    SCOPED_TRACE(p.cp);
    EXPECT_EQ(java_ident25_start_wide(p.cp), p.start);
    EXPECT_EQ(java_ident25_part_wide(p.cp), p.part);
  }
  // Level 1.1's table is what it was.
  const struct {
    // Level 1.1 knows 16-bit characters alone, so no supplementary point can be put to its table.
    uint16_t ch;
    bool part;
  } old_points[] = {{0x00C0, true}, {0x00D7, false}, {0x01F5, true},
                    {0x0220, false}, {0x9FA5, true}, {0x9FA6, false},
                    {0xFFDC, true},  {0xFFDD, false}};
  // Neighbours on both sides of a range end pin it down: 0x9FA5 is a part and 0x9FA6 is not, and
  // likewise 0xFFDC and 0xFFDD. 0x0220 must stay out here although level 25 accepts it.
  for (const auto& p : old_points) {
    SCOPED_TRACE(p.ch);
    EXPECT_EQ(java_ident_part_wide(p.ch), p.part);
  }
}

TEST(Level25, Identifiers) {
  run_level_cases({
      {"a character of a later Unicode", "\xC8\xA0x",  // U+0220
       "ID_TK \xC8\xA0x | $", "! Invalid character '\\u0220' in input | $"},
      {"a supplementary character in UTF-8", "a\xF0\x9D\x90\x80 b",
       "ID_TK a\xF0\x9D\x90\x80 | ID_TK b | $",
       "ID_TK a | ! Invalid character '\\ufffe' in input | $"},
      {"the same as surrogate escapes", "a\\uD835\\uDC00 b",
       "ID_TK a\xF0\x9D\x90\x80 | ID_TK b | $",
       "ID_TK a | ! Invalid character '\\ud835' in input | $"},
      {"an ignorable character is no part of the text", "a\\u200Bb c",
       "ID_TK ab | ID_TK c | $",
       "ID_TK a | ! Invalid character '\\u200b' in input | $"},
      {"a mark goes on an identifier but does not start one",
       "x\\u0300 \\u0300x", "ID_TK x\xCC\x80 | "
       "! Invalid character '\\u0300' in input | $",
       "ID_TK x\xCC\x80 | ID_TK \xCC\x80x | $"},
      {"a currency sign starts one", "\xE2\x82\xAC" "1",
       "ID_TK \xE2\x82\xAC" "1 | $",
       "! Invalid character '\\u20ac' in input | $"},
      {"an emoji is no identifier character", "a\xF0\x9F\x98\x80",
       "ID_TK a | ! Invalid character '\\ud83d' in input | $",
       "ID_TK a | ! Invalid character '\\ufffe' in input | $"},
      {"a malformed four-byte form", "a\xF0\x9D\x90 b",
       "ID_TK a | ! Invalid character '\\ufffe' in input | $",
       "ID_TK a | ! Invalid character '\\ufffe' in input | $"},
  });
  // The reserved characters in a literal: the literal ends where javac
  // ends it at level 25.
  EXPECT_EQ(dump_at(JAVA_LEVEL_25, "\"\\uFFFF\\uFFFE\xEF\xBF\xBF\" x"),
            "STRING_LIT_TK | ID_TK x | $");
}

// The controls U+0000 to U+0008, U+000E to U+001B and U+007F go on an
// identifier at level 25, left out of its text; at level 1.1 they start no
// token.  Words are looked up without them.
TEST(Level25, IdentifiersGoOnOverIgnorableControls) {
  // Literals such as "\x7F" "ass" are written in two pieces because a hexadecimal escape takes as
  // many digits as follow it, and the `a` would become part of it. Level 1.1 stops at the first
  // control, so its dumps show just the piece before it.
  run_level_cases({
      {"raw and escaped", "A\x7F" "B A\x01\x1B" "B A\\u007fB A\\u0000B",
       "ID_TK AB | ID_TK AB | ID_TK AB | ID_TK AB | $",
       "ID_TK A | ! Invalid character '\x7F' in input | $"},
      {"a NUL", std::string("A\0B c", 5), "ID_TK AB | ID_TK c | $",
       "ID_TK A | ! Invalid character '' in input | $"},
      {"words split by them, or by an ignorable character above ASCII",
       "cl\x7F" "ass re\x08" "cord _\x0E v\\u200Bar",
       "CLASS_TK | RECORD_TK record | UNDERSCORE_TK | VAR_TK var | $",
       "ID_TK cl | ! Invalid character '\x7F' in input | $"},
      {"none begins an identifier", "\x7F" "A",
       "! Invalid character '\x7F' in input | $",
       "! Invalid character '\x7F' in input | $"},
      {"the other controls end one", "A\x1C" "B",
       "ID_TK A | ! Invalid character '\x1C' in input | $",
       "ID_TK A | ! Invalid character '\x1C' in input | $"},
      {"a control-Z that ends the input ends one", "A\x1A",
       "ID_TK A | $", "ID_TK A | $"},
  });
  // Every such control in a line that would be plain without it, wherever
  // the look for the bytes that make a line be decoded finds it: in a block
  // of 32 or of 16 bytes, or after the last block.
  for (int c = 0; c < 0x80; ++c) {
    // Leaves out 0x09 to 0x0D, the tab, the line ends and the other blanks among them, which
    // separate tokens.
    if (c > 0x08 && c < 0x0E) continue;
    // Leaves out 0x1C to 0x7E, so 24 controls remain: 9 from 0x00, 14 from 0x0E, and 0x7F.
    if (c > 0x1B && c < 0x7F) continue;
    // The control stands at index before + 1, and the line is before + 3 + after + 1 bytes long.
    // With {8, 60} it is at 9, in the first 32 bytes. With {36, 12} it is at 37 of 52, in the
    // block of 16 that follows them. With {40, 2} it is at 41 of 46, where the 14 bytes left after
    // 32 fill no block. Other paddings may move it out of the path it is meant to test.
    const struct {
      size_t before, after;
    } places[] = {{8, 60}, {36, 12}, {40, 2}};
    for (const auto& place : places) {
      SCOPED_TRACE(c);
      SCOPED_TRACE(place.before);
      // The control is added as a string of length 1, which keeps it even when it is NUL.
      std::string input = std::string(place.before, ' ') + "A" +
                          std::string(1, static_cast<char>(c)) + "B" +
                          std::string(place.after, ' ') + "\n";
      // One identifier without the control in its text. A control missed by the look would split
      // the word or stay in it, and either changes the dump.
      EXPECT_EQ(dump_at(JAVA_LEVEL_25, input), "ID_TK AB | $");
    }
  }
}

}  // namespace
