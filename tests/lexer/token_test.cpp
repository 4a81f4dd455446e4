// The token scanner: operators, keywords, identifiers, invalid characters,
// start columns and the value cell.
#include <gtest/gtest.h>

#include <cstdlib>

#include "lex_harness.h"
#include "lexer/char_input.h"
#include "lexer/scanner.h"
#include "lexer/scanner_parts.h"

namespace {

TEST(Tokens, Operators) {
  run_dump_cases({
      {"separators", "( ) { } [ ] ; , ? : ~",
       "OP_TK | CP_TK | OCB_TK | CCB_TK | OSB_TK | CSB_TK | SC_TK | C_TK | "
       "REL_QM_TK | REL_CL_TK | NOT_TK | $"},
      {"= ! > <", "= == ! != > >= >> >>= >>> >>>= < <= << <<=",
       "ASSIGN_TK | EQ_TK | NEG_TK | NEQ_TK | GT_TK | GTE_TK | SRS_TK | "
       "ASSIGN_ANY_TK | ZRS_TK | ASSIGN_ANY_TK | LT_TK | LTE_TK | LS_TK | "
       "ASSIGN_ANY_TK | $"},
      {"& | + -", "& && &= | || |= + ++ += - -- -=",
       "AND_TK | BOOL_AND_TK | ASSIGN_ANY_TK | OR_TK | BOOL_OR_TK | "
       "ASSIGN_ANY_TK | PLUS_TK | INCR_TK | ASSIGN_ANY_TK | MINUS_TK | "
       "DECR_TK | ASSIGN_ANY_TK | $"},
      {"* / ^ %", "* *= / /= ^ ^= % %=",
       "MULT_TK | ASSIGN_ANY_TK | DIV_TK | ASSIGN_ANY_TK | XOR_TK | "
       "ASSIGN_ANY_TK | REM_TK | ASSIGN_ANY_TK | $"},
      {"longest match, then the rest", "->!==>>>>=<<<&&&+++---|||",
       "MINUS_TK | GT_TK | NEQ_TK | ASSIGN_TK | ZRS_TK | GTE_TK | LS_TK | "
       "LT_TK | BOOL_AND_TK | AND_TK | INCR_TK | PLUS_TK | DECR_TK | "
       "MINUS_TK | BOOL_OR_TK | OR_TK | $"},
      {"operators at the end of the input", ">>", "SRS_TK | $"},
      // The look-ahead meets the LF or the end of input that ends the line.
      {"every operator prefix before a line end",
       ">\n>>\n>>>\n<\n<<\n=\n!\n&\n|\n+\n-\n*\n^\n%\n/\nx",
       "GT_TK | SRS_TK | ZRS_TK | LT_TK | LS_TK | ASSIGN_TK | NEG_TK | "
       "AND_TK | OR_TK | PLUS_TK | MINUS_TK | MULT_TK | XOR_TK | REM_TK | "
       "DIV_TK | ID_TK x | $"},
      {"operator prefixes at the end of the input", ">>>", "ZRS_TK | $"},
      {"<< at the end of the input", "<<", "LS_TK | $"},
      {"/ at the end of the input", "a /", "ID_TK a | DIV_TK | $"},
      {"a line end written as an escape", ">>\\u000a=",
       "SRS_TK | ASSIGN_TK | $"},
      {"a compound assignment", "a += 1",
       "ID_TK a | ASSIGN_ANY_TK | INT_LIT_TK | $"},
      {"escaped operator characters", "\\u003e\\u003e\\u003d",
       "ASSIGN_ANY_TK | $"},
  });
}

TEST(Tokens, EveryKeyword) {
  run_dump_cases({
      {"modifiers carry their own code",
       "public private protected static final synchronized volatile "
       "transient native abstract",
       "MODIFIER_TK 288 | MODIFIER_TK 289 | MODIFIER_TK 290 | "
       "MODIFIER_TK 291 | MODIFIER_TK 292 | MODIFIER_TK 293 | "
       "MODIFIER_TK 294 | MODIFIER_TK 295 | MODIFIER_TK 296 | "
       "MODIFIER_TK 298 | $"},
      {"type groups", "byte short int long char float double boolean",
       "INTEGRAL_TK | INTEGRAL_TK | INTEGRAL_TK | INTEGRAL_TK | INTEGRAL_TK | "
       "FP_TK | FP_TK | BOOLEAN_TK | $"},
      {"literal keywords", "true false null",
       "BOOL_LIT_TK | BOOL_LIT_TK | NULL_TK | $"},
      {"the other keywords",
       "default if throw do implements throws break import else instanceof "
       "return void catch interface case extends finally super while class "
       "switch const try for new continue goto package this",
       "DEFAULT_TK | IF_TK | THROW_TK | DO_TK | IMPLEMENTS_TK | THROWS_TK | "
       "BREAK_TK | IMPORT_TK | ELSE_TK | INSTANCEOF_TK | RETURN_TK | "
       "VOID_TK | CATCH_TK | INTERFACE_TK | CASE_TK | EXTENDS_TK | "
       "FINALLY_TK | SUPER_TK | WHILE_TK | CLASS_TK | SWITCH_TK | CONST_TK | "
       "TRY_TK | FOR_TK | NEW_TK | CONTINUE_TK | GOTO_TK | PACKAGE_TK | "
       "THIS_TK | $"},
      {"a keyword written with an escape", "\\u0069f", "IF_TK | $"},
  });
}

// The lookup of a word of a plain line: the word in a line, followed by
// `rest`, sixteen bytes readable past it.
const keyword_entry* find_in_line(const std::string& word, const char* rest) {
  std::string line = word + rest + std::string(32, '\n');
  return java_find_line_keyword(reinterpret_cast<const uint8_t*>(line.data()),
                                static_cast<int>(word.size()));
}

TEST(Tokens, KeywordNearMisses) {
  // Free slots, slots of other words, hashes beyond the table, wrong
  // lengths, and keywords with a character more or less.
  for (const char* word :
       {"in",     "of",    "interfaces",    "els",      "Int",
        "String", "main",  "synchronizedx", "x",        "a",
        "Do",     "iF",    "nul",           "nulls",    "tru",
        "falsee", "publi", "classes",       "thi",      "gotoo",
        "int_",   "$if",   "volatil",       "instanceo"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(java_find_keyword(word, static_cast<int>(strlen(word))), nullptr);
    EXPECT_EQ(find_in_line(word, " "), nullptr);
    EXPECT_EQ(dump_tokens(word), std::string("ID_TK ") + word + " | $");
  }
  EXPECT_EQ(java_find_keyword("\xE9", 1), nullptr);
  // A keyword's characters followed by a wide identifier character are one
  // identifier, never looked up; a wide character that is none ends the
  // keyword.
  run_dump_cases({
      {"wide letter after a keyword", "int\xC3\xA9 x",
       "ID_TK int\xC3\xA9 | ID_TK x | $"},
      {"escaped wide letter after a keyword", "if\\u00e9",
       "ID_TK if\xC3\xA9 | $"},
      {"wide non-letter after a keyword", "if\xC2\xB5",
       "IF_TK | ! Invalid character '\\u00b5' in input | $"},
      {"escaped ASCII after a keyword", "nul\\u006c", "NULL_TK | $"},
  });
}

// Every keyword is found in its slot, and no changed form of it is taken
// for it: a byte after the first replaced, a byte added, the last removed;
// both lookups, a line's with what may follow a word in it.
TEST(Tokens, KeywordVariantsAreOtherWords) {
  for (const keyword_entry& entry : keyword_slots.of) {
    std::string word = entry.word;
    if (word.empty()) continue;
    SCOPED_TRACE(word);
    EXPECT_EQ(java_find_keyword(word.c_str(), static_cast<int>(word.size())),
              &entry);
    for (const char* rest : {" ", "(", ".x", "\n", "\\u0061"})
      EXPECT_EQ(find_in_line(word, rest), &entry) << rest;
    std::vector<std::string> variants = {word + "s", word + "Q",
                                         word.substr(0, word.size() - 1)};
    for (size_t i = 1; i < word.size(); ++i) {
      variants.push_back(word);
      variants.back()[i] = 'Q';
    }
    for (const std::string& v : variants) {
      const keyword_entry* found =
          java_find_keyword(v.c_str(), static_cast<int>(v.size()));
      if (found != nullptr) {
        EXPECT_EQ(std::string(found->word), v);
      }
      EXPECT_EQ(find_in_line(v, " "), found) << v;
    }
  }
}

TEST(Tokens, Identifiers) {
  run_dump_cases({
      {"identifier characters", "x$1_ $ _ A9",
       "ID_TK x$1_ | ID_TK $ | ID_TK _ | ID_TK A9 | $"},
      {"a wide identifier", "\xC3\xA9", "ID_TK \xC3\xA9 | $"},
      {"wide characters inside",
       "a\xC3\xA9"
       "b\xE4\xB8\xAD",
       "ID_TK a\xC3\xA9"
       "b\xE4\xB8\xAD | $"},
      {"an escaped wide character", "\\u00e9x", "ID_TK \xC3\xA9x | $"},
      {"a fullwidth digit may start one", "\xEF\xBC\x90",
       "ID_TK \xEF\xBC\x90 | $"},
      {"an escaped NUL inside ends the identifier", "ab\\u0000",
       "ID_TK ab | ! Invalid character '\\u0000' in input | $"},
      {"a digit-block start: the run is read, the next character is named",
       "\xD9\xA0x y", "! Invalid character ' ' in input | $"},
      {"the micro sign is no identifier character", "a\xC2\xB5",
       "ID_TK a | ! Invalid character '\\u00b5' in input | $"},
      // ASCII runs are taken from the line in one step; these cut them.
      {"an escaped letter joins the run", "ab\\u0063d e",
       "ID_TK abcd | ID_TK e | $"},
      {"an escaped keyword", "\\u0069f", "IF_TK | $"},
      {"a wide character after a keyword", "if\xC3\xA9",
       "ID_TK if\xC3\xA9 | $"},
      {"runs at line ends", "ab\ncd\r\nif\rx",
       "ID_TK ab | ID_TK cd | IF_TK | ID_TK x | $"},
      {"a run at the end of the input", "while", "WHILE_TK | $"},
      {"a run longer than a line chunk", std::string(300, 'q') + " x",
       "ID_TK " + std::string(300, 'q') + " | ID_TK x | $"},
  });
}

// ASCII identifier runs are classified and copied in blocks of eight: every
// run length up to 90 (past a line chunk, so that runs end in the slack of
// a full line), at three start offsets, against characters just outside
// the identifier classes and ones that join the run.
TEST(Tokens, IdentifierRunsOfEveryLength) {
  const std::string cycle = "aZ_$09zA";
  struct {
    std::string after;
    std::string joined;  // what the identifier gains
    std::string rest;    // the dump after the identifier
  } ends[] = {
      {" z", "", " | ID_TK z | $"},
      {"\n", "", " | $"},
      {"", "", " | $"},
      {"@", "", " | ! Invalid character '@' in input | $"},
      {"[", "", " | OSB_TK | $"},
      {"`", "", " | ! Invalid character '`' in input | $"},
      {"{", "", " | OCB_TK | $"},
      {"/", "", " | DIV_TK | $"},
      {":", "", " | REL_CL_TK | $"},
      {"\\u0041", "A", " | $"},
      {"\xC3\xA9", "\xC3\xA9", " | $"},
      {"\\u2041", "", " | ! Invalid character '\\u2041' in input | $"},
      {"\\u0241", "", " | ! Invalid character '\\u0241' in input | $"},
  };
  for (int offset = 0; offset < 3; ++offset) {
    for (int n = 1; n <= 90; ++n) {
      std::string word;
      for (int i = 0; i < n; ++i) word += cycle[i % cycle.size()];
      for (const auto& e : ends) {
        std::string input = std::string(offset, ' ') + word + e.after;
        SCOPED_TRACE(input);
        EXPECT_EQ(dump_tokens(input), "ID_TK " + word + e.joined + e.rest);
      }
    }
  }
}

TEST(Tokens, InvalidCharacters) {
  run_dump_cases({
      {"#", "a # b", "ID_TK a | ! Invalid character '#' in input | $"},
      {"@", "@Override", "! Invalid character '@' in input | $"},
      {"`", "`", "! Invalid character '`' in input | $"},
      {"a lone backslash", "\\ x", "! Invalid character '\\' in input | $"},
      {"a control character", "\x01",
       "! Invalid character '\x01' in input | $"},
      {"an escaped #", "\\u0023", "! Invalid character '\\u0023' in input | $"},
      {"a bad byte", "\x80", "! Invalid character '\\ufffe' in input | $"},
      {"U+0080 shows as one byte", "\xC2\x80",
       "! Invalid character '\x80' in input | $"},
      {"a NUL shows as nothing", std::string("\0", 1),
       "! Invalid character '' in input | $"},
      {"control-Z at the end", "x\x1A", "ID_TK x | $"},
      {"control-Z alone", "\x1A", "$"},
      {"control-Z before more", "x\x1Ay",
       "ID_TK x | ! Invalid character '\x1A' in input | $"},
      {"control-Z before a line end", "x\x1A\n",
       "ID_TK x | ! Invalid character '\x1A' in input | $"},
  });
}

TEST(Tokens, InvalidCharacterIsNotConsumed) {
  load_input("#x");
  token_value value{};
  EXPECT_EQ(java_lex(&value), 0);
  EXPECT_EQ(java_lex(&value), 0);
  EXPECT_EQ(java_next_unicode(), '#');
}

TEST(Tokens, EndOfInputRepeats) {
  for (const char* input : {"", " \n\t", "/* x */", "a//x"}) {
    SCOPED_TRACE(input);
    load_input(input);
    token_value value{};
    while (java_lex(&value) != 0) {
    }
    EXPECT_EQ(java_lex(&value), 0);
    EXPECT_EQ(java_lex(&value), 0);
  }
}

TEST(Tokens, StartColumns) {
  struct {
    const char* input;
    std::vector<int> columns;
  } cases[] = {
      {"\tx", {8}},
      {"\\u0041 b", {0, 7}},
      {"a  bb\n  c", {0, 3, 2}},
      {"/* \t */x //\n y", {11, 1}},
      {"x\\u0009y", {0, 7}},
      {"a>>=b", {0, 1, 4}},
      {"'a' \"s\" 1.5 .", {0, 4, 8, 12}},
      {"\f \t x", {9}},
      {"a \\u0020 b", {0, 9}},
      {" \t\n\t\f\n\n  \tx", {8}},
      // A tab moves to the next multiple of 8 wherever it stands, an escape
      // counts 6, every other character 1.
      {"\t\ta\tb c", {16, 24, 26}},
      {"a\tb\t\tc d\te", {0, 8, 24, 26, 32}},
      {"x\\u0041\ty z", {0, 8, 10}},
      {"aaaaaaaaaaaaaaa\tb c", {0, 16, 18}},
      {"aaaaaaaaaaaaaaaa\tb c", {0, 24, 26}},
      {"a\tb\n\tc\nd", {0, 8, 8, 0}},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       "aaaaaa\t b\t\\u0063 d",
       {0, 81, 88, 95}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    load_input(c.input);
    token_value value{};
    std::vector<int> columns;
    while (java_lex(&value) != 0) {
      columns.push_back(java_last_token_place().column);
    }
    EXPECT_EQ(columns, c.columns);
  }
}

// Runs of blanks, tabs and form feeds of every length up to 90 (past a
// line chunk, so that runs end in the slack of a full line), at three
// start offsets, against what may end them: a token, a line end, an
// escaped blank that joins the run, the end of input.  The start column of
// the last token checks that the run was taken whole, each tab moving to
// the next multiple of 8.
TEST(Tokens, BlankRunsOfEveryLength) {
  const std::string cycle = " \t \f  \t";
  struct {
    std::string after;
    std::string dump;  // after the first identifier
    int extra;         // columns the end adds before `b`, or -1: no `b`
  } ends[] = {
      {"b", " | ID_TK b | $", 0},
      {"\n b", " | ID_TK b | $", -1},
      {"\\u0020b", " | ID_TK b | $", 6},
      {"\t\n", " | $", -1},
      {"", " | $", -1},
      {"#", " | ! Invalid character '#' in input | $", -1},
  };
  for (int offset = 0; offset < 3; ++offset) {
    for (int n = 0; n <= 90; ++n) {
      std::string run;
      int column = 1 + offset + 1;  // after "x", the head and the blank
      for (int i = 0; i < n; ++i) {
        run += cycle[i % cycle.size()];
        column = run.back() == '\t' ? (column / 8 + 1) * 8 : column + 1;
      }
      for (const auto& e : ends) {
        std::string head(offset, 'a');
        std::string input = "x" + head + " " + run + e.after;
        SCOPED_TRACE(input);
        EXPECT_EQ(dump_tokens(input), "ID_TK x" + head + e.dump);
        if (e.extra < 0) continue;
        load_input(input);
        token_value value{};
        while (java_lex(&value) == ID_TK && value.id_text[0] == 'x') {
        }
        EXPECT_EQ(java_last_token_place().column, column + e.extra);
      }
    }
  }
}

TEST(Tokens, ValueCellIsWrittenOnlyForIdentifiersAndKeywords) {
  load_input("x ; 1 \"s\" 'c' int true public abstract y");
  token_value value{};
  ASSERT_EQ(java_lex(&value), ID_TK);
  char* x = value.id_text;
  EXPECT_STREQ(x, "x");
  for (int code : {SC_TK, INT_LIT_TK, STRING_LIT_TK, CHAR_LIT_TK}) {
    EXPECT_EQ(java_lex(&value), code);
    EXPECT_EQ(value.id_text, x);
  }
  for (int code : {INT_TK, TRUE_TK, PUBLIC_TK, ABSTRACT_TK}) {
    EXPECT_EQ(java_lex(&value), code);
    EXPECT_EQ(value.keyword_kind, code);
  }
  EXPECT_EQ(java_lex(&value), ID_TK);
  EXPECT_STREQ(value.id_text, "y");
}

}  // namespace
