// The keyword table: a perfect hash over 87 slots.  The hash of an
// identifier is its length plus the weights of its first, last and (from
// three characters on) third characters; every keyword owns the slot of
// its own hash, so one first-byte test and at most one string comparison
// decide.  A weight of 87 pushes any hash out of the table at once.

#include "lexer/lex_rules.h"
#include "lexer/tokens.h"

constexpr uint8_t keyword_weights[256] = {
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // 00
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // 10
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // 20
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // 30
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // 40
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // 50
    87, 18, 37, 38, 27, 1, 30, 3, 12, 8, 87, 2, 11, 87, 8, 1,  // 60
    5, 87, 24, 1, 1, 30, 2, 36, 87, 1, 87, 87, 87, 87, 87, 87,  // 70
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // 80
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // 90
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // A0
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // B0
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // C0
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // D0
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // E0
    87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87,  // F0
};
static_assert(sizeof keyword_weights == 256, "one weight per byte value");

constexpr keyword_entry keyword_slots[KEYWORD_SLOT_COUNT] = {
    {"", 0},  // 0
    {"", 0},  // 1
    {"", 0},  // 2
    {"", 0},  // 3
    {"", 0},  // 4
    {"", 0},  // 5
    {"try", TRY_TK},  // 6
    {"else", ELSE_TK},  // 7
    {"short", SHORT_TK},  // 8
    {"goto", GOTO_TK},  // 9
    {"extends", EXTENDS_TK},  // 10
    {"", 0},  // 11
    {"", 0},  // 12
    {"int", INT_TK},  // 13
    {"this", THIS_TK},  // 14
    {"", 0},  // 15
    {"native", NATIVE_TK},  // 16
    {"", 0},  // 17
    {"", 0},  // 18
    {"interface", INTERFACE_TK},  // 19
    {"import", IMPORT_TK},  // 20
    {"private", PRIVATE_TK},  // 21
    {"volatile", VOLATILE_TK},  // 22
    {"", 0},  // 23
    {"implements", IMPLEMENTS_TK},  // 24
    {"", 0},  // 25
    {"long", LONG_TK},  // 26
    {"switch", SWITCH_TK},  // 27
    {"abstract", ABSTRACT_TK},  // 28
    {"transient", TRANSIENT_TK},  // 29
    {"do", DO_TK},  // 30
    {"", 0},  // 31
    {"throws", THROWS_TK},  // 32
    {"", 0},  // 33
    {"null", NULL_TK},  // 34
    {"super", SUPER_TK},  // 35
    {"true", TRUE_TK},  // 36
    {"float", FLOAT_TK},  // 37
    {"", 0},  // 38
    {"return", RETURN_TK},  // 39
    {"if", IF_TK},  // 40
    {"void", VOID_TK},  // 41
    {"protected", PROTECTED_TK},  // 42
    {"byte", BYTE_TK},  // 43
    {"case", CASE_TK},  // 44
    {"break", BREAK_TK},  // 45
    {"finally", FINALLY_TK},  // 46
    {"false", FALSE_TK},  // 47
    {"synchronized", SYNCHRONIZED_TK},  // 48
    {"instanceof", INSTANCEOF_TK},  // 49
    {"while", WHILE_TK},  // 50
    {"package", PACKAGE_TK},  // 51
    {"const", CONST_TK},  // 52
    {"boolean", BOOLEAN_TK},  // 53
    {"final", FINAL_TK},  // 54
    {"continue", CONTINUE_TK},  // 55
    {"catch", CATCH_TK},  // 56
    {"", 0},  // 57
    {"", 0},  // 58
    {"", 0},  // 59
    {"", 0},  // 60
    {"", 0},  // 61
    {"class", CLASS_TK},  // 62
    {"static", STATIC_TK},  // 63
    {"double", DOUBLE_TK},  // 64
    {"default", DEFAULT_TK},  // 65
    {"throw", THROW_TK},  // 66
    {"", 0},  // 67
    {"", 0},  // 68
    {"", 0},  // 69
    {"", 0},  // 70
    {"", 0},  // 71
    {"", 0},  // 72
    {"", 0},  // 73
    {"", 0},  // 74
    {"", 0},  // 75
    {"", 0},  // 76
    {"", 0},  // 77
    {"", 0},  // 78
    {"", 0},  // 79
    {"", 0},  // 80
    {"for", FOR_TK},  // 81
    {"", 0},  // 82
    {"new", NEW_TK},  // 83
    {"char", CHAR_TK},  // 84
    {"", 0},  // 85
    {"public", PUBLIC_TK},  // 86
};
static_assert(sizeof keyword_slots / sizeof keyword_slots[0] == 87,
              "87 keyword slots");

namespace {

constexpr int text_length(const char* text) {
  int n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// Every occupied slot holds the keyword that hashes to it, and there are
// fifty of them: a typo in either table fails the build.
constexpr int count_keywords_in_place() {
  int count = 0;
  for (int slot = 0; slot < KEYWORD_SLOT_COUNT; ++slot) {
    const char* word = keyword_slots[slot].word;
    if (word[0] == '\0') continue;
    if (keyword_hash(word, text_length(word)) != slot) return -1;
    ++count;
  }
  return count;
}
static_assert(count_keywords_in_place() == 50,
              "fifty keywords, each in the slot of its hash");

constexpr keyword_length_table make_keyword_lengths() {
  keyword_length_table t{};
  for (int slot = 0; slot < KEYWORD_SLOT_COUNT; ++slot)
    t.of[slot] = static_cast<int8_t>(text_length(keyword_slots[slot].word));
  return t;
}

}  // namespace

constexpr keyword_length_table keyword_lengths = make_keyword_lengths();
