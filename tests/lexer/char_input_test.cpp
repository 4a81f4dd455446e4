// The character layer: decoding, escapes, the backslash rule, line
// terminators, columns, line buffers and push-back.
#include "lexer/char_input.h"
#include "lexer/scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/input.h"
#include "base/memory.h"
#include "lex_harness.h"
#include "lexer/test_seam.h"

namespace {

struct char_case {
  const char* name;
  std::string input;
  std::string chars;  // as render_chars shows them
  std::string complaints = {};
};

void run_char_cases(const std::vector<char_case>& cases) {
  for (const char_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string complaints;
    EXPECT_EQ(render_chars(c.input, &complaints), c.chars);
    EXPECT_EQ(complaints, c.complaints);
  }
}

const std::string non_hex = "! Non hex digit in Unicode escape sequence";

std::string place_text(int code, const java_token_place& place) {
  return std::to_string(code) + "@" + std::to_string(place.line) + ":" +
         std::to_string(place.column) + (place.at_end ? "$ " : " ");
}

// Each token's code, line and start column, as a message would place it.
// Each token's mark, taken as it is read and turned into its place once
// the input has ended, gives the same place, whether the marks are turned
// in their order or backwards.
std::string token_places(const std::string& input) {
  load_input(input);
  std::string text;
  std::vector<std::pair<int, java_token_mark>> marks;
  token_value value{};
  for (int code;;) {
    code = java_lex(&value);
    marks.emplace_back(code, java_last_token_mark());
    text += place_text(code, java_last_token_place());
    if (code == 0) break;
  }
  std::string forwards, backwards;
  for (const auto& [code, mark] : marks)
    forwards += place_text(code, java_token_place_of(mark));
  for (size_t i = marks.size(); i-- > 0;)
    backwards = place_text(marks[i].first, java_token_place_of(marks[i].second)) +
                backwards;
  EXPECT_EQ(forwards, text);
  EXPECT_EQ(backwards, text);
  return text;
}

// The ways the same input is read, which must agree: as it comes, with
// every line decoded, and handed out a few bytes at a time (as a file read
// in part is), so that the end of what has been read falls everywhere.
enum { AS_IT_COMES, DECODED, IN_STEPS };
void read_way(int way, size_t step) {
  test_seam_decode_all_lines = way == DECODED;
  load_step = way == IN_STEPS ? step : 0;
}

// What one way of reading an input gives: its characters (when asked for)
// and complaints, its token dump and its tokens' places.
struct reading {
  std::string chars, complaints, dump, places;
};
reading read_one_way(const std::string& input, int way, size_t step,
                     bool with_chars = true) {
  read_way(way, step);
  reading got;
  if (with_chars) got.chars = render_chars(input, &got.complaints);
  got.dump = dump_tokens(input);
  got.places = token_places(input);
  read_way(AS_IT_COMES, 0);
  return got;
}

void expect_same_reading(const reading& expected, const reading& got) {
  EXPECT_EQ(expected.chars, got.chars);
  EXPECT_EQ(expected.complaints, got.complaints);
  EXPECT_EQ(expected.dump, got.dump);
  EXPECT_EQ(expected.places, got.places);
}

TEST(CharInput, UnicodeEscapesAndBackslashRule) {
  run_char_cases({
      {"an escape is one character of width 6", "A\\u0042C",
       "^A:1 B*:7 C:8 EOF:9"},
      {"the start of the input counts as no backslash", "\\u0041",
       "^A*:6 EOF:7"},
      {"a backslash after one backslash cannot begin an escape", "\\\\u0041",
       "^\\:1 \\:2 u:3 0:4 0:5 4:6 1:7 EOF:8"},
      {"after two backslashes it can", "\\\\\\u0041", "^\\:1 \\:2 A*:8 EOF:9"},
      {"after four backslashes it can", "\\\\\\\\\\u0041",
       "^\\:1 \\:2 \\:3 \\:4 A*:10 EOF:11"},
      {"backslashes read as digit positions still count", "\\u\\\\\\\\\\u0041",
       "^U+0000*:6 A*:12 EOF:13",
       non_hex + " | " + non_hex + " | " + non_hex + " | " + non_hex},
      {"one backslash taken as a digit makes the next begin none",
       "\\u123\\\\u0041", "^U+1230*:6 \\:7 u:8 0:9 0:10 4:11 1:12 EOF:13",
       non_hex},
      {"upper-case digits", "\\uABcd", "^U+ABCD*:6 EOF:7"},
      {"exactly one u: the second is a bad digit position", "\\uu0041",
       "^U+0004*:6 1:7 EOF:8", non_hex},
      {"a bad digit counts as 0", "\\u00G1", "^U+0001*:6 EOF:7", non_hex},
      {"end of input inside an escape", "\\u12", "^EOF:1"},
      {"a backslash not followed by u holds the next character", "\\x",
       "^\\:1 x:2 EOF:3"},
      {"a held backslash is ruled by its own position", "\\\\\\u0041\\\\",
       "^\\:1 \\:2 A*:8 \\:9 \\:10 EOF:11"},
      {"escaped U+FFFF reads as the end of the input", "a\\uffffb",
       "^a:1 EOF*:7 ^b:1 EOF:2"},
      {"escapes in a run", "\\u0041\\u0042\\u0043", "^A*:6 B*:12 C*:18 EOF:19"},
      {"an escaped backslash begins no escape", "\\u005cu0041",
       "^\\*:6 u:7 0:8 0:9 4:10 1:11 EOF:12"},
      {"a cut escape takes the bytes after it as digits", "\\u12;x",
       "^U+1200*:6 EOF:7", non_hex + " | " + non_hex},
      {"an LF taken as a digit ends no line", "\\u12\nab",
       "^U+120A*:6 b:7 EOF:8", non_hex},
  });
}

TEST(CharInput, Utf8Decoding) {
  run_char_cases({
      {"two-byte form", "\xC3\xA9", "^U+00E9:1 EOF:2"},
      {"three-byte form", "\xE2\x82\xAC", "^U+20AC:1 EOF:2"},
      {"four-byte forms: every byte is bad", "\xF0\x9F\x98\x80",
       "^BAD:1 BAD:2 BAD:3 BAD:4 EOF:5"},
      {"an ASCII byte that breaks a form is read again",
       "\xC3"
       "A",
       "^BAD:1 A:2 EOF:3"},
      {"a high byte that breaks a form is dropped", "\xC3\xC3\xA9",
       "^BAD:1 BAD:2 EOF:3"},
      {"a form cut by the end of input", "\xE2\x82", "^BAD:1 EOF:2"},
      {"no overlong or surrogate checks", "\xC0\x80\xED\xA0\x80",
       "^U+0000:1 U+D800:2 EOF:3"},
      {"U+FFFF in the middle reads as the end of the input",
       "a\xEF\xBF\xBF"
       "b",
       "^a:1 EOF:2 ^b:1 EOF:2"},
      {"a NUL byte elsewhere is a character", std::string("a\0b", 3),
       "^a:1 U+0000:2 b:3 EOF:4"},
  });
}

TEST(CharInput, LineTerminators) {
  run_char_cases({
      {"CR LF", "a\r\nb", "^a:1 LF:2 ^b:1 EOF:2"},
      {"LF CR", "a\n\rb", "^a:1 LF:2 ^b:1 EOF:2"},
      {"lone CR", "a\rb", "^a:1 LF:2 ^b:1 EOF:2"},
      {"lone LF", "a\nb", "^a:1 LF:2 ^b:1 EOF:2"},
      {"LF LF: an empty line", "a\n\nb", "^a:1 LF:2 ^LF:1 ^b:1 EOF:2"},
      {"CR CR: the carried CR becomes LF", "a\r\rb",
       "^a:1 LF:2 ^LF:1 ^b:1 EOF:2"},
      {"LF LF CR: the CR ends the third line", "a\n\n\rb",
       "^a:1 LF:2 ^LF:1 ^LF:1 ^b:1 EOF:2"},
      {"an escaped LF ends the line", "a\\u000ab", "^a:1 LF*:7 ^b:1 EOF:2"},
      {"an escaped CR pairs with a raw LF", "a\\u000d\nb",
       "^a:1 LF*:7 ^b:1 EOF:2"},
      {"a raw LF pairs with an escaped CR", "a\n\\u000db",
       "^a:1 LF:2 ^b:1 EOF:2"},
      {"the carried character keeps its escape flag", "a\n\\u0041b",
       "^a:1 LF:2 ^A*:6 b:7 EOF:8"},
      {"a carried held backslash", "a\n\\xy", "^a:1 LF:2 ^\\:1 x:2 y:3 EOF:4"},
      {"a terminator at the end carries the end", "a\r", "^a:1 LF:2 ^EOF:1"},
      {"a NUL after a lone terminator is lost", std::string("a\n\0b", 4),
       "^a:1 LF:2 ^b:1 EOF:2"},
      {"a NUL held after a backslash is lost", std::string("\\\0b", 3),
       "^\\:1 b:2 EOF:3"},
  });
}

TEST(CharInput, EndOfInputIsPermanent) {
  load_input("a");
  EXPECT_EQ(java_next_unicode(), 'a');
  for (int i = 0; i < 5; ++i) EXPECT_EQ(java_next_unicode(), EOF_CHAR);
}

// The display column reached by the characters handed out so far.
int64_t column_handed_out() {
  return java_column_at(java_ctx()->active_line, java_ctx()->active_line->next_index);
}

TEST(CharInput, ColumnsAndPushBack) {
  load_input("\t\\u0041x");
  EXPECT_EQ(java_next_unicode(), '\t');
  EXPECT_EQ(column_handed_out(), 8);
  EXPECT_EQ(java_next_unicode(), 'A');
  EXPECT_EQ(column_handed_out(), 14);
  EXPECT_EQ(java_next_unicode(), 'x');
  EXPECT_EQ(column_handed_out(), 15);
  java_unget_unicode();
  EXPECT_EQ(column_handed_out(), 14);
  java_unget_unicode();
  java_unget_unicode();
  EXPECT_EQ(column_handed_out(), 0);
  EXPECT_EQ(java_next_unicode(), '\t');
  EXPECT_EQ(java_next_unicode(), 'A');
  EXPECT_EQ(java_next_unicode(), 'x');
  EXPECT_EQ(column_handed_out(), 15);
}

// Columns are worked out on demand from a remembered answer: asking for
// them in any order, forwards and backwards, gives the same columns.
TEST(CharInput, ColumnsAskedInAnyOrder) {
  load_input("a\tb\\u0041c\td\n");
  java_next_unicode();
  scan_line* line = java_ctx()->active_line;
  ASSERT_EQ(line->length, 8);
  // After the LF the next line begins: its column is 0.
  // A tab moves to the next multiple of 8, an escape counts 6.
  const int before[] = {0, 1, 8, 9, 15, 16, 24, 25, 0};
  for (int index : {3, 1, 8, 0, 7, 6, 2, 4, 4, 5, 8}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(java_column_at(line, index), before[index]);
  }
}

// Lines are filled in blocks of 16 bytes.  Each special byte sequence, put
// after every count of plain bytes from 0 to 96 (so at each offset within
// a block and across the boundaries, and across the 80 characters of a new
// line record, up to which a decoded line takes plain bytes a block at a
// time) and followed by a run of `z`, must be decoded exactly as on its
// own.
TEST(CharInput, SpecialBytesAtEveryOffsetOfABlock) {
  struct {
    const char* name;
    std::string bytes;
    std::string shown;  // what follows the plain bytes; "+N" is the column
                        // before the sequence plus N, "~N" the next tab
                        // stop after it plus N
  } cases[] = {
      {"tab", "\t", "U+0009:~0 z:~1"},
      {"form feed", "\f", "U+000C:+1 z:+2"},
      {"backslash, not an escape", "\\x", "\\:+1 x:+2 z:+3"},
      {"escape", "\\u0041", "A*:+6 z:+7"},
      {"escapes in a run", "\\u0041\\u0042", "A*:+6 B*:+12 z:+13"},
      {"two backslashes, then u", "\\\\u0041",
       "\\:+1 \\:+2 u:+3 0:+4 0:+5 4:+6 1:+7 z:+8"},
      {"a cut escape", "\\u12", "U+1200*:+6 z:+7"},
      {"escaped LF", "\\u000a", "LF*:+6 ^z:1"},
      {"two-byte UTF-8", "\xC3\xA9", "U+00E9:+1 z:+2"},
      {"invalid UTF-8", "\xC3" "A", "BAD:+1 A:+2 z:+3"},
      {"three-byte UTF-8", "\xE2\x82\xAC", "U+20AC:+1 z:+2"},
      {"a three-byte form cut", "\xE2\x82", "BAD:+1 z:+2"},
      {"an overlong LF", "\xC0\x8A", "LF:+1 ^z:1"},
      {"NUL", std::string(1, '\0'), "U+0000:+1 z:+2"},
      {"CR LF", "\r\n", "LF:+1 ^z:1"},
      {"lone CR", "\r", "LF:+1 ^z:1"},
  };
  for (const auto& c : cases) {
    for (int k = 0; k <= 96; ++k) {
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(k));
      std::string expected;
      for (int i = 1; i <= k; ++i) expected += "a:" + std::to_string(i) + " ";
      std::string shown = c.shown;
      for (size_t at; (at = std::min(shown.find(":+"), shown.find(":~"))) !=
                      std::string::npos;) {
        size_t end = shown.find(' ', at);
        if (end == std::string::npos) end = shown.size();
        int plus = std::stoi(shown.substr(at + 2, end - at - 2));
        int from = shown[at + 1] == '+' ? k : (k / 8 + 1) * 8;
        shown.replace(at, end - at, ":" + std::to_string(from + plus));
      }
      expected = "^" + expected + shown;
      std::string got =
          render_chars(std::string(k, 'a') + c.bytes + std::string(20, 'z'));
      EXPECT_EQ(got.substr(0, expected.size()), expected);
    }
  }
  // The end of the input at every offset, after a plain byte, a whole
  // escape or a cut one (whose bytes are lost).
  for (int k = 1; k <= 40; ++k) {
    SCOPED_TRACE("end of input after " + std::to_string(k));
    std::string n = std::to_string(k);
    const std::string ends[][2] = {
        {"", "a:" + n + " EOF:" + std::to_string(k + 1)},
        {"\\u0041",
         "A*:" + std::to_string(k + 6) + " EOF:" + std::to_string(k + 7)},
        {"\\u004", "a:" + n + " EOF:" + std::to_string(k + 1)},
        {"\\u", "a:" + n + " EOF:" + std::to_string(k + 1)},
    };
    for (const auto& end : ends) {
      std::string got = render_chars(std::string(k, 'a') + end[0]);
      EXPECT_EQ(got.substr(got.size() - end[1].size()), end[1]) << end[0];
    }
  }
}

// A line is served straight from the input bytes when its bytes and the
// byte read ahead after its LF need no decoding, and is decoded otherwise.
// Each case line is read every way (read_way).  The characters, escape flags,
// columns, lines and tokens must agree, with the case at every offset of a
// block (`a` repeated before it), first in the input or after a line whose
// look-ahead carries its first character.
TEST(CharInput, PlainAndDecodedLinesAgree) {
  struct {
    const char* name;
    std::string line;  // one line or more; the first is the case line
    bool plain;        // the case line is served from the bytes
  } cases[] = {
      {"plain", "int a = b; /* c */ s = \"d\" + 'e';", true},
      {"tab at the start", "\tint a;", true},
      {"tab in the middle", "a\tb", true},
      {"tab at the end", "ab\t", true},
      {"form feed and control-Z", "a\f\x1A" "b", true},
      // A NUL read ahead after an LF is lost, so a NUL is decoded.
      {"NUL", std::string("a\0b", 3), false},
      {"NUL carried", std::string("ab\n\0c", 5), false},
      {"LF LF", "ab\n", true},
      {"LF CR", "ab\n\r", true},
      // A backslash followed by a plain byte other than LF, `u` and the
      // backslash decodes to itself and that byte.
      {"backslash", "a\\b", true},
      {"string escapes", "s = \"\\n\\tx\\\"y\\'\" + '\\0';", true},
      {"backslash before a backslash", "a\\\\b", false},
      {"backslash before a backslash and u", "a\\\\u0041", false},
      {"backslash after an escape", "\\u005c\\u0041", false},
      {"backslash at a line end", "ab\\", false},
      {"backslash before a non-ASCII byte", "a\\\xC3\xA9", false},
      {"backslash before CR", "a\\\rb", false},
      {"backslash before NUL", std::string("a\\\0b", 4), false},
      {"LF, then a plain backslash", "ab\n\\x\\u0063", true},
      {"escape at the start", "\\u0041b", false},
      {"escape in the middle", "a\\u0041b", false},
      {"escape at the end", "ab\\u0041", false},
      {"escaped LF", "a\\u000ab", false},
      {"CR", "a\rb", false},
      {"CR LF", "ab\r", false},
      {"non-ASCII byte", "caf\xC3\xA9", false},
      {"invalid byte", "a\xFF" "b", false},
      {"LF, then a backslash", "ab\n\\u0063", false},
      // Plain lines come as one record up to the last LF followed by a
      // plain byte: lines, empty lines, tabs and a line comment inside it,
      // and LF runs or a NUL just before its end.
      {"lines of a record", "a\t// c /*\n\tb */ \n\n  c\t\"d\"\n\n\n\n'e'", true},
      {"empty lines, then a backslash", "ab\n\n\n\\u0063", true},
      {"empty lines, then CR", "ab\n\n\n\r", true},
      {"an empty line, then CR", "ab\n\n\r", true},
      {"three empty lines, then CR", "ab\n\n\n\n\r", true},
      {"three empty lines, then an escape", "ab\n\n\n\n\\u0063", true},
      {"empty lines last", "ab\n\n\n", true},
      {"a line after empty lines, then CR", "ab\n\n\nc\n\n\r", true},
      {"a NUL in a later line", std::string("ab\nc\0d", 6), true},
      {"a NUL after empty lines", std::string("ab\n\n\n\0d", 7), true},
      {"LF, then a non-ASCII byte", "ab\n\xC3\xA9", false},
      // Literals cut short by the LF that ends their record: the next token
      // begins with that LF, in the record after it or at the end.
      {"a string cut short", "s = \"ab", true},
      {"a string cut short, then CR", "s = \"ab\n\r", true},
      {"a string cut short, then an escape", "s = \"ab\n\\u0063", false},
      {"a character literal cut short", "c = 'a", true},
      {"a character literal cut short, then CR", "c = 'a\n\r", true},
      {"a number cut short", "x = 1e", true},
      {"a number cut short, then CR", "x = 1e\n\r", true},
  };
  // After the case, another line, or the end of the input right after the
  // case's last LF (the zeroed tail of the input is then read past it).
  const std::string tails[] = {"x" + std::string(40, ' ') + "\n", ""};
  for (const auto& c : cases) {
    for (const std::string& tail : tails) {
      for (const std::string before : {"", "p\n"}) {
        for (int k = 0; k <= 33; ++k) {
          SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(k) +
                       (before.empty() ? "" : ", carried") +
                       (tail.empty() ? ", last" : ""));
          std::string input =
              before + std::string(k, 'a') + c.line + "\n" + tail;
          reading readings[3];
          for (int way : {AS_IT_COMES, DECODED, IN_STEPS}) {
            read_way(way, 1 + k % 5);
            load_input(input);
            for (size_t i = 0; i <= before.size(); ++i) java_next_unicode();
            if (way != IN_STEPS) {
              EXPECT_EQ(java_ctx()->active_line->bytes != nullptr,
                        c.plain && way == AS_IT_COMES);
            }
            readings[way] = read_one_way(input, way, 1 + k % 5);
          }
          for (int way : {DECODED, IN_STEPS})
            expect_same_reading(readings[AS_IT_COMES], readings[way]);
        }
      }
    }
  }
}

// Identifiers and blank runs of a plain line are crossed a block at a time,
// each byte classed by ranges.  Every ASCII byte, after an identifier or a
// blank run of every length that puts it at each offset of a block, and
// then again before another identifier, must read as it does decoded, at
// both levels (level 25 reads identifiers over some controls).
TEST(CharInput, EveryByteEndsIdentifiersAndBlanksAsDecoded) {
  for (java_level level : {JAVA_LEVEL_1_1, JAVA_LEVEL_25}) {
    java_set_level(level);
    for (int byte = 1; byte < 0x80; ++byte) {
      for (char run : {'a', ' '}) {
        for (int k = 1; k <= 33; ++k) {
          SCOPED_TRACE("byte " + std::to_string(byte) + " after " +
                       std::to_string(k) + " of '" + run + "'" +
                       (level == JAVA_LEVEL_25 ? " at level 25" : ""));
          std::string input = std::string(k, run) +
                              static_cast<char>(byte) + "b c" +
                              std::string(20, ' ') + "d\n";
          reading plain = read_one_way(input, AS_IT_COMES, 0, false);
          reading decoded = read_one_way(input, DECODED, 0, false);
          expect_same_reading(plain, decoded);
        }
      }
    }
  }
  java_set_level(JAVA_LEVEL_1_1);
}

// The look-ahead for special bytes crosses whole runs of blocks at a time:
// a byte that makes its line decoded must be found in every block of a
// step and at every offset of one, at both levels, with as many plain
// lines before and after it as make the step run on.
TEST(CharInput, SpecialBytesAtEveryOffsetOfTheLookAheadStep) {
  const std::string specials[] = {std::string(1, '\x01'), "\x0E", "\x1B",
                                  "\x7F", "\r", "\\u0041", "\xC3\xA9"};
  for (java_level level : {JAVA_LEVEL_1_1, JAVA_LEVEL_25}) {
    java_set_level(level);
    for (const std::string& special : specials) {
      for (int k = 0; k <= 140; ++k) {
        SCOPED_TRACE("special " +
                     std::to_string(static_cast<uint8_t>(special[0])) +
                     " after " + std::to_string(k) +
                     (level == JAVA_LEVEL_25 ? " at level 25" : ""));
        std::string input;
        for (int i = 0; i < k; ++i) input += i % 20 == 19 ? '\n' : 'a';
        input += " x" + special + "y z\n";
        for (int i = 0; i < 8; ++i)
          input += "plain line after " + std::to_string(i) + "\n";
        reading plain = read_one_way(input, AS_IT_COMES, 0, false);
        reading decoded = read_one_way(input, DECODED, 0, false);
        expect_same_reading(plain, decoded);
      }
    }
  }
  java_set_level(JAVA_LEVEL_1_1);
}

// A block comment's body crosses the plain lines after its first at once,
// up to its `*/` or the first special byte.  Each body, with k bytes of
// `a` before its every line end and its closing (so the closing, the line
// ends and the special bytes fall at every offset of a block), must give
// the same tokens, places and complaints as with every line decoded.
TEST(CharInput, CommentBodiesAcrossPlainLines) {
  struct {
    const char* name;
    std::string body;  // `#` stands for k bytes of `a`
  } cases[] = {
      {"closed on its first line", "#*/"},
      {"closed on a later line", "#\n#\n#*/"},
      {"a star run", "#\n#***/"},
      {"a star and a slash on two lines", "#*\n/#*/"},
      {"javadoc lines", "*\n * #\n * #\n #*/"},
      {"empty lines", "#\n\n\n#*/"},
      {"a NUL after a line end", std::string("#\n\0#\n#*/", 8)},
      {"LF CR", "#\n\r#\n#*/"},
      {"an empty line, then CR", "#\n\n\r#\n#*/"},
      {"two empty lines, then CR", "#\n\n\n\r#\n#*/"},
      {"three empty lines, then CR", "#\n\n\n\n\r#\n#*/"},
      {"empty lines before the closing", "#\n\n\n\n#*/"},
      {"empty lines, then an escaped closing", "#\n\n\n*\\u002f x */"},
      {"empty lines, then a backslash", "#\n\n\n\\x\n#*/"},
      {"never closed, empty lines last", "#\n#\n\n\n"},
      {"a backslash in a later line", "#\n#\\x\n#*/"},
      {"an escaped closing after a star", "#\n#*\\u002f x */"},
      {"a non-ASCII byte in a later line", "#\n#\xC3\xA9\n#*/"},
      {"a star before a non-ASCII byte", "#\n#*\xC3\xA9/*/"},
      {"never closed", "#\n#\n#"},
      {"never closed, last line ended", "#\n#\n#\n"},
  };
  for (const auto& c : cases) {
    for (int k = 0; k <= 33; ++k) {
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(k));
      std::string body;
      for (char ch : c.body)
        body += ch == '#' ? std::string(k, 'a') : std::string(1, ch);
      for (const std::string& after : {std::string(" x\n"), std::string()}) {
        std::string input = "p /*" + body + after;
        reading as_it_comes = read_one_way(input, AS_IT_COMES, 0);
        for (int way : {DECODED, IN_STEPS})
          expect_same_reading(as_it_comes, read_one_way(input, way, 1 + k % 5));
      }
    }
  }
}

// The look-ahead for special bytes goes a block at a time, from the first
// line on (4096 bytes, then as many again as the stretch has, so 8192, then
// 16384), and goes on when the line filling reaches where it stopped.  A
// special byte, a comment's end or a line longer than a block at either
// side of those borders, in code or in a comment, must read as with every
// line decoded; and plain bytes are served as plain lines throughout.
TEST(CharInput, LookAheadBlockBorders) {
  const std::string pieces[] = {"",         "\\u0041",  "\r\n",
                                "\xC3\xA9", "*/ q /*", "\\\\",
                                "\\u002a/",  std::string(5000, 'b')};
  // Lines of 53 bytes, blank but every eighth: few tokens, since a place
  // is worked out from the start of the input.
  std::string lines;
  for (int i = 0; lines.size() < 9000; ++i)
    lines += (i % 8 == 0 ? "a" : " ") + std::string(51, ' ') + "\n";
  for (const char* start : {"p ", "p /* "}) {
    for (size_t border : {4096, 8192}) {
      for (size_t at = border - 10; at <= border + 10; ++at) {
        for (const std::string& piece : pieces) {
          std::string input = start + lines.substr(0, at - 2) + piece +
                              " x\n" + lines.substr(0, 600) + "*/ y\n";
          SCOPED_TRACE(std::string(start) + "piece " +
                       std::to_string(&piece - pieces) + " at " +
                       std::to_string(at));
          // The dumps hold the complaints.
          reading as_it_comes = read_one_way(input, AS_IT_COMES, 0, false);
          for (int way : {DECODED, IN_STEPS}) {
            reading got = read_one_way(input, way, 1 + at % 7, false);
            ASSERT_EQ(as_it_comes.dump, got.dump);
            ASSERT_EQ(as_it_comes.places, got.places);
          }
        }
      }
    }
  }
  // No special byte: every line is plain, a line of 9000 bytes too, and
  // the first look-ahead stops short of the end.
  std::string input = lines + std::string(9000, 'b') + "\n" + lines + lines;
  load_input(input);
  java_next_unicode();
  EXPECT_LT(java_ctx()->special_at, input.size());
  for (uint16_t ch = 0; ch != EOF_CHAR; ch = java_next_unicode())
    ASSERT_NE(java_ctx()->active_line->bytes, nullptr);
}

TEST(CharInputDeathTest, PushBackBeyondTheLineStartIsFatal) {
  EXPECT_EXIT(
      {
        load_input("a\nb");
        java_next_unicode();
        java_next_unicode();
        java_next_unicode();  // b, first of line 2
        java_unget_unicode();
        java_unget_unicode();
      },
      testing::ExitedWithCode(1),
      "error: can't unget unicode - java_unget_unicode\n");
  EXPECT_EXIT(
      {
        load_input("a");
        java_unget_unicode();
      },
      testing::ExitedWithCode(1), "can't unget unicode - java_unget_unicode");
}

void read_all() {
  while (java_next_unicode() != EOF_CHAR) {
  }
}

TEST(LineBuffer, GrowsBy80ThenByHalf) {
  struct {
    int characters;
    int capacity;
  } cases[] = {{80, 80}, {81, 160}, {200, 240}, {300, 360}, {1000, 1215}};
  test_seam_decode_all_lines = 1;  // a plain line would be served from the bytes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.characters);
    load_input(std::string(static_cast<size_t>(c.characters) - 1, 'x') + "\n");
    java_next_unicode();
    EXPECT_EQ(java_ctx()->active_line->length, c.characters);
    EXPECT_EQ(java_ctx()->active_line->capacity, c.capacity);
  }
  test_seam_decode_all_lines = 0;
  // A line that needs growth in the middle of an escape-heavy run too.
  std::string escapes;
  for (int i = 0; i < 100; ++i) escapes += "\\u0041";
  load_input(escapes);
  java_next_unicode();
  EXPECT_EQ(java_ctx()->active_line->length, 101);
  EXPECT_EQ(java_ctx()->active_line->capacity, 160);
  for (int i = 0; i < 101; ++i)
    ASSERT_EQ(java_ctx()->active_line->from_escape[i], i < 100 ? 1 : 0) << i;
}

TEST(LineBuffer, BlankLinesReuseTheirRecord) {
  struct {
    const char* name;
    std::string input;
    bool reused;  // line 3 is read in the record of line 2
  } cases[] = {
      {"an empty line", "a\n\nb", true},
      {"blanks, tabs and form feeds", "a\n \t\f\nb", true},
      {"a carried first character is not examined", "a\nx\nb", true},
      {"any other character", "a\n x\nb", false},
      {"a blank line cut by a backslash", "a\n \\\nb", false},
      {"an escaped blank", "a\n \\u0020\t\nb", true},
      {"an escape", "a\n \\u0041\nb", false},
      // Lines filled in blocks of 16: the deciding byte at either side of
      // a block boundary, and blank runs longer than a block.
      {"40 blanks and tabs", "a\n" + std::string(20, ' ') +
                                 std::string(20, '\t') + "\nb", true},
      {"15 blanks, then x", "a\n" + std::string(15, ' ') + "x\nb", false},
      {"16 blanks, then x", "a\n" + std::string(16, ' ') + "x\nb", false},
      {"31 blanks, then x", "a\n" + std::string(31, ' ') + "x\nb", false},
      {"40 blanks, then x", "a\n" + std::string(40, ' ') + "x\nb", false},
      {"x, then 40 blanks", "a\n x" + std::string(40, ' ') + "\nb", false},
      {"x after 16 blanks, before the LF of a short block",
       "a\n" + std::string(16, ' ') + "x\n" + std::string(20, ' ') + "b",
       false},
  };
  // Plain lines come as records of whole stretches; the reuse is that of
  // lines filled one by one.
  test_seam_decode_all_lines = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load_input(c.input);
    java_next_unicode();  // a
    java_next_unicode();  // LF
    java_next_unicode();  // line 2 begins
    scan_line* line2 = java_ctx()->active_line;
    scan_line* prior2 = java_ctx()->prior_line;
    while (java_next_unicode() != 'b') {
    }
    EXPECT_EQ(java_ctx()->active_line == line2, c.reused);
    EXPECT_EQ(java_ctx()->prior_line == prior2, c.reused);
    if (c.reused) {
      EXPECT_EQ(java_line_char(java_ctx()->prior_line, 0), 'a');
    }
  }
  // A line of blanks ending with EOF_CHAR holds more than white space.
  load_input("  ");
  read_all();
  scan_line* last = java_ctx()->active_line;
  java_next_unicode();
  EXPECT_EQ(java_ctx()->prior_line, last);
  test_seam_decode_all_lines = 0;
}

std::string appended(uint16_t ch) {
  java_append_utf8(ch);
  scratch_pool_add_byte(0);
  return scratch_pool_finish();
}

TEST(CharInput, AppendUtf8AndDisplay) {
  load_input("");
  EXPECT_EQ(appended('A'), "A");
  EXPECT_EQ(appended(0), "\xC0\x80");
  EXPECT_EQ(appended(0xE9), "\xC3\xA9");
  EXPECT_EQ(appended(0x7FF), "\xDF\xBF");
  EXPECT_EQ(appended(0x800), "\xE0\xA0\x80");
  EXPECT_EQ(appended(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(appended(0xFFFF), "\xEF\xBF\xBF");

  EXPECT_STREQ(java_char_display('x', 0), "x");
  EXPECT_STREQ(java_char_display(0xE9, 0), "\\u00e9");
  EXPECT_STREQ(java_char_display('A', 1), "\\u0041");
  EXPECT_STREQ(java_char_display(0x80, 0), "\x80");
  EXPECT_STREQ(java_char_display(0x81, 0), "\\u0081");
  EXPECT_STREQ(java_char_display(0xFFFE, 0), "\\ufffe");
}

}  // namespace

// Columns count in 64 bits: a line of about 270 million tabs passes
// INT32_MAX, and working out a column may not wrap there.
TEST(CharInput, ColumnsPastTheRangeOf32Bits) {
  load_input("\t\tx\n");
  java_next_unicode();
  scan_line* line = java_ctx()->active_line;
  const int64_t before = INT32_MAX - 3;
  // Walked forwards from a remembered column: each tab moves to the next
  // multiple of 8, past INT32_MAX.
  line->column_index = 0;
  line->column_before = before;
  EXPECT_EQ(java_column_at(line, 1), int64_t{INT32_MAX} + 1);
  EXPECT_EQ(java_column_at(line, 2), int64_t{INT32_MAX} + 9);
  EXPECT_EQ(java_column_at(line, 3), int64_t{INT32_MAX} + 10);
}
