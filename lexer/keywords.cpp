// The keyword table: a perfect hash over 87 slots, derived when the tool is
// compiled from the alphabetical list of the fifty keywords and the weights
// of the letters.  The hash of an identifier is its length plus the weights
// of its first, last and (from three characters on) third characters; every
// keyword owns the slot of its own hash, so one first-byte test and at most
// one comparison of the rest decide.

#include "lexer/scanner_parts.h"
#include "lexer/tokens.h"

namespace {

// The weights of `a` to `z`; every other byte weighs NO_KEYWORD_WEIGHT,
// which pushes any hash out of the table at once.
constexpr uint8_t NO_KEYWORD_WEIGHT = KEYWORD_SLOT_COUNT;
constexpr uint8_t letter_weights[26] = {
    //  a   b   c   d  e   f  g   h  i   j  k   l   m  n  o  p
    18, 37, 38, 27, 1, 30, 3, 12, 8, 87, 2, 11, 87, 8, 1, 5,
    //  q   r  s  t   u  v   w   x  y   z
    87, 24, 1, 1, 30, 2, 36, 87, 1, 87,
};

constexpr keyword_weight_table make_keyword_weights() {
  keyword_weight_table t{};
  for (uint8_t& w : t.of) w = NO_KEYWORD_WEIGHT;
  for (int c = 'a'; c <= 'z'; ++c) t.of[c] = letter_weights[c - 'a'];
  return t;
}

struct keyword_word {
  const char* word;
  java_token_code token_code;
};

constexpr keyword_word keyword_list[] = {
    {"abstract", ABSTRACT_TK},   {"boolean", BOOLEAN_TK},
    {"break", BREAK_TK},         {"byte", BYTE_TK},
    {"case", CASE_TK},           {"catch", CATCH_TK},
    {"char", CHAR_TK},           {"class", CLASS_TK},
    {"const", CONST_TK},         {"continue", CONTINUE_TK},
    {"default", DEFAULT_TK},     {"do", DO_TK},
    {"double", DOUBLE_TK},       {"else", ELSE_TK},
    {"extends", EXTENDS_TK},     {"false", FALSE_TK},
    {"final", FINAL_TK},         {"finally", FINALLY_TK},
    {"float", FLOAT_TK},         {"for", FOR_TK},
    {"goto", GOTO_TK},           {"if", IF_TK},
    {"implements", IMPLEMENTS_TK}, {"import", IMPORT_TK},
    {"instanceof", INSTANCEOF_TK}, {"int", INT_TK},
    {"interface", INTERFACE_TK}, {"long", LONG_TK},
    {"native", NATIVE_TK},       {"new", NEW_TK},
    {"null", NULL_TK},           {"package", PACKAGE_TK},
    {"private", PRIVATE_TK},     {"protected", PROTECTED_TK},
    {"public", PUBLIC_TK},       {"return", RETURN_TK},
    {"short", SHORT_TK},         {"static", STATIC_TK},
    {"super", SUPER_TK},         {"switch", SWITCH_TK},
    {"synchronized", SYNCHRONIZED_TK}, {"this", THIS_TK},
    {"throw", THROW_TK},         {"throws", THROWS_TK},
    {"transient", TRANSIENT_TK}, {"true", TRUE_TK},
    {"try", TRY_TK},             {"void", VOID_TK},
    {"volatile", VOLATILE_TK},   {"while", WHILE_TK},
};
constexpr int KEYWORD_COUNT = sizeof keyword_list / sizeof keyword_list[0];

constexpr int text_length(const char* text) {
  int n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

constexpr bool text_before(const char* a, const char* b) {
  int i = 0;
  while (a[i] != '\0' && a[i] == b[i]) ++i;
  return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[i]);
}

// Each keyword put in the slot of its hash.  `placed` counts the keywords
// that found their slot in the table and free: a keyword whose hash falls
// outside the table or onto another keyword's slot is not counted.
struct keyword_slot_build {
  keyword_slot_table table;
  int placed;
  bool alphabetical;
};

constexpr keyword_slot_build place_keywords() {
  keyword_slot_build b{};
  for (keyword_entry& e : b.table.of) e = {"", 0, 0};
  b.alphabetical = true;
  for (int k = 0; k < KEYWORD_COUNT; ++k) {
    const char* word = keyword_list[k].word;
    int length = text_length(word);
    if (k > 0 && !text_before(keyword_list[k - 1].word, word))
      b.alphabetical = false;
    if (length < KEYWORD_MIN_LEN || length > KEYWORD_MAX_LEN) continue;
    int hash = keyword_hash(word, length);
    if (hash >= KEYWORD_SLOT_COUNT || b.table.of[hash].length != 0) continue;
    b.table.of[hash] = {word, keyword_list[k].token_code,
                        static_cast<int8_t>(length)};
    ++b.placed;
  }
  return b;
}

}  // namespace

constexpr keyword_weight_table keyword_weights = make_keyword_weights();

constexpr keyword_slot_build keyword_build = place_keywords();
static_assert(KEYWORD_COUNT == 50 && keyword_build.alphabetical,
              "the fifty keywords, in alphabetical order");
static_assert(keyword_build.placed == KEYWORD_COUNT,
              "every keyword has a slot of its own: the weights are perfect");

constexpr keyword_slot_table keyword_slots = keyword_build.table;
