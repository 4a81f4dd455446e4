// Comments: line, block and documentation comments, through the dump.
#include <gtest/gtest.h>

#include "lex_harness.h"

namespace {

// Complaints show up in the dump with a leading exclamation mark, in line with the tokens, so the
// expected strings also fix where the complaint is raised.
const std::string unterminated = "! Comment not terminated at end of input";

TEST(Comments, BlockAndLineComments) {
  run_dump_cases({
      {"empty block comment, no doc comment", "/**/a", "ID_TK a | $"},
      {"a star run before the slash", "/* a **/b", "ID_TK b | $"},
      {"a star and a slash apart do not close", "/* a * / b */c",
       "ID_TK c | $"},
      {"comments do not nest", "/* x /* y */ z", "ID_TK z | $"},
      {"a slash right after the opening", "/*/ a */b", "ID_TK b | $"},
      {"an escaped closing", "/* x \\u002a\\u002f y", "ID_TK y | $"},
      {"a block comment runs into the end", "a /* abc",
       "ID_TK a | " + unterminated + " | $"},
      {"a star at the very end", "/* *", unterminated + " | $"},
      {"a line comment ends with its line", "a // x */\nb",
       "ID_TK a | ID_TK b | $"},
      {"a line comment on the last line", "a//x",
       "ID_TK a | " + unterminated + " | $"},
      {"a CR ends a line comment", "// x\rb", "ID_TK b | $"},
      {"a slash that begins no comment", "a/b/=c",
       "ID_TK a | DIV_TK | ID_TK b | ASSIGN_ANY_TK | ID_TK c | $"},
      {"only comments and white space", " /* a */ // b\n\t\f", "$"},
  });
}

// Comment bodies are searched for `*`, LF and EOF_CHAR in blocks of eight:
// each ending, after every body length from 0 to 24.
TEST(Comments, BlockCommentEndsAtEveryOffset) {
  struct {
    const char* name;
    // The y behind a closing proves that scanning resumes exactly after the slash, with nothing
    // skipped or read twice.
    std::string tail;  // after the body
    std::string dump;
  } ends[] = {
      {"star slash", "*/y", "ID_TK y | $"},
      {"lone stars first", "* ** /*/y", "ID_TK y | $"},
      {"an escaped star slash", "\\u002a\\u002fy", "ID_TK y | $"},
      {"a line break first", "\nx\r\n*/y", "ID_TK y | $"},
      {"the end of the input", "",
       "! Comment not terminated at end of input | $"},
      // U+FFFF reads as EOF_CHAR and ends the comment, but the input goes on.
      {"U+FFFF", "\xEF\xBF\xBF*/y",
       "! Comment not terminated at end of input | MULT_TK | DIV_TK | "
       "ID_TK y | $"},
  };
  for (const auto& e : ends) {
    // The opening takes three characters, so the tail starts at offsets 3 to 27. These 25
    // consecutive offsets put it at every position within a block of eight at least three times,
    // wherever the blocks begin.
    for (int k = 0; k <= 24; ++k) {
      // The filler must be a character the search does not stop at, or the comment would be
      // examined before the tail is reached.
      std::string input = "/* " + std::string(k, 'x') + e.tail;
      SCOPED_TRACE(std::string(e.name) + " after " + std::to_string(k));
      EXPECT_EQ(dump_tokens(input), e.dump);
    }
  }
}

TEST(Comments, DocumentationComments) {
  run_dump_cases({
      {"ends through the star run", "/***/a", "ID_TK a | $"},
      {"longer star run", "/*****/a", "ID_TK a | $"},
      {"closing after blanks", "/** */a", "ID_TK a | $"},
      {"a tag word of ten characters", "/**\n * @deprecated\n */a",
       "ID_TK a | $"},
      {"a tag on the opening line is not read", "/** @deprecated */a",
       "ID_TK a | $"},
      {"text before the tag", "/**\n * Text.\n * @deprecated\n */a",
       "ID_TK a | $"},
      {"a tag longer than ten characters", "/**\n@deprecatedness x */a",
       "ID_TK a | $"},
      {"a tag word ends at a blank", "/**\n * @see Other\n */a", "ID_TK a | $"},
      {"a tag word ends at a star", "/**\n@tag*/ a", "ID_TK a | $"},
      {"an empty tag word before the closing", "/**\n@*/a", "ID_TK a | $"},
      {"opening with /***: a later slash alone does not close",
       "/***a/ class B {} */ c", "ID_TK c | $"},
      {"opening with /***, then text and a star run", "/*** x ***/a",
       "ID_TK a | $"},
      {"the end right after the opening", "/**",
       unterminated + " | " + unterminated + " | $"},
      {"the end inside the blanks", "/**\n * ",
       unterminated + " | " + unterminated + " | $"},
      {"the end inside a tag word", "/**\n@ab",
       unterminated + " | " + unterminated + " | $"},
      {"the end after text", "/** x", unterminated + " | $"},
  });
}

}  // namespace
