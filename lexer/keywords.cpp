// The keyword table: a perfect hash over KEYWORD_SLOT_COUNT slots, derived
// when the tool is compiled from the keyword list of each level.  The hash
// of a word is its length plus the weights of its first, last and (from
// three characters on) third characters; the weights are found by a
// search below, so a keyword is added by adding it to its list.  Every
// keyword owns the slot of its own hash, so one first-byte test and at
// most one comparison of the rest decide.
//
// One table serves both levels: the words that level 25 adds have the
// codes of JAVA25_TOKEN_LIST, above every code of level 1.1, so that the
// scanner tells them apart with one comparison of a keyword's code, made
// only when a word was found.

#include "lexer/scanner_parts.h"
#include "lexer/tokens.h"

namespace {

struct keyword_word {
  const char* word;
  java_token_code token_code;
};

// The keywords of level 1.1, in alphabetical order.
constexpr keyword_word keywords_1_1[] = {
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
// The words that level 25 adds, in alphabetical order: the reserved ones
// (`_` alone among them) and the contextual ones.  `non` stands for
// `non-sealed`, which is scanned as the three tokens `non` `-` `sealed`.
constexpr keyword_word keywords_25[] = {
    {"_", UNDERSCORE_TK},        {"assert", ASSERT_TK},
    {"enum", ENUM_TK},           {"exports", EXPORTS_TK},
    {"module", MODULE_TK},       {"non", NON_TK},
    {"open", OPEN_TK},           {"opens", OPENS_TK},
    {"permits", PERMITS_TK},     {"provides", PROVIDES_TK},
    {"record", RECORD_TK},       {"requires", REQUIRES_TK},
    {"sealed", SEALED_TK},       {"strictfp", STRICTFP_TK},
    {"to", TO_TK},               {"transitive", TRANSITIVE_TK},
    {"uses", USES_TK},           {"var", VAR_TK},
    {"when", WHEN_TK},           {"with", WITH_TK},
    {"yield", YIELD_TK},
};

constexpr int COUNT_1_1 = sizeof keywords_1_1 / sizeof keywords_1_1[0];
constexpr int COUNT_25 = sizeof keywords_25 / sizeof keywords_25[0];
constexpr int KEYWORD_COUNT = COUNT_1_1 + COUNT_25;

// Keyword k of both lists, level 1.1's first.
constexpr const keyword_word& keyword_at(int k) {
  return k < COUNT_1_1 ? keywords_1_1[k] : keywords_25[k - COUNT_1_1];
}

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

// ---- The search for the weights ---------------------------------------------
// Min-conflicts: from all weights 0, as long as some keyword's hash falls
// outside the table or onto another's slot, one such keyword is picked,
// one of its hashed characters, and that character gets the weight that
// leaves the fewest such keywords (a tie is broken at random).  The
// choices come from a fixed generator, so every build finds the same
// weights; SEARCH_ROUNDS bounds the work, and the checks below fail the
// build when it was not enough (a larger KEYWORD_SLOT_COUNT then helps).
constexpr int SEARCH_ROUNDS = 2000;

struct weight_search {
  int weight[128];  // of each ASCII character
  bool found;
};

// A keyword as the hash sees it: its length and the characters it hashes.
struct hashed_word {
  int length;
  int hashed[3];
  int hashed_count;
};

struct hashed_list {
  hashed_word of[KEYWORD_COUNT];
};

constexpr hashed_list make_hashed_list() {
  hashed_list list{};
  for (int k = 0; k < KEYWORD_COUNT; ++k) {
    const char* word = keyword_at(k).word;
    hashed_word& h = list.of[k];
    h.length = text_length(word);
    h.hashed[0] = static_cast<uint8_t>(word[0]);
    h.hashed[1] = static_cast<uint8_t>(word[h.length - 1]);
    h.hashed[2] = h.length >= 3 ? static_cast<uint8_t>(word[2]) : 0;
    h.hashed_count = h.length >= 3 ? 3 : 2;
  }
  return list;
}

constexpr int hash_with(const int* weight, const hashed_word& h) {
  int hash = h.length;
  for (int i = 0; i < h.hashed_count; ++i) hash += weight[h.hashed[i]];
  return hash;
}

// The keywords whose hash is outside the table or shared, given how many
// hash to each slot and how many hash outside.
constexpr int count_conflicts(const int* users, int outside) {
  int count = outside;
  for (int slot = 0; slot < KEYWORD_SLOT_COUNT; ++slot)
    if (users[slot] > 1) count += users[slot];
  return count;
}

constexpr weight_search search_weights() {
  constexpr hashed_list list = make_hashed_list();
  weight_search s{};
  uint32_t seed = 1;
  auto draw = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  for (int round = 0; round < SEARCH_ROUNDS; ++round) {
    int users[KEYWORD_SLOT_COUNT] = {};
    int outside = 0;
    for (const hashed_word& h : list.of) {
      int hash = hash_with(s.weight, h);
      if (hash < KEYWORD_SLOT_COUNT) ++users[hash]; else ++outside;
    }
    int conflicts = count_conflicts(users, outside);
    if (conflicts == 0) {
      s.found = true;
      return s;
    }
    // A keyword in conflict, and one of the characters it hashes.
    int pick = draw(conflicts);
    const hashed_word* chosen = nullptr;
    for (const hashed_word& h : list.of) {
      int hash = hash_with(s.weight, h);
      if (hash < KEYWORD_SLOT_COUNT && users[hash] == 1) continue;
      if (pick-- == 0) chosen = &h;
    }
    int c = chosen->hashed[draw(chosen->hashed_count)];
    // The keywords that do not hash c stay where they are; those that do
    // move with its weight.
    int base[KEYWORD_SLOT_COUNT] = {};
    int base_outside = 0;
    int moving[KEYWORD_COUNT] = {};  // each one's hash less c's weights
    int moving_times[KEYWORD_COUNT] = {};
    int moving_count = 0;
    for (const hashed_word& h : list.of) {
      int times = 0;
      for (int i = 0; i < h.hashed_count; ++i) times += h.hashed[i] == c;
      int hash = hash_with(s.weight, h);
      if (times == 0) {
        if (hash < KEYWORD_SLOT_COUNT) ++base[hash]; else ++base_outside;
        continue;
      }
      moving[moving_count] = hash - times * s.weight[c];
      moving_times[moving_count++] = times;
    }
    int best = s.weight[c];
    int fewest = conflicts + 1;
    int ties = 0;
    int base_conflicts = count_conflicts(base, base_outside);
    for (int w = 0; w < KEYWORD_SLOT_COUNT; ++w) {
      // The moving keywords added to the slots one by one, each changing
      // the count by what its slot's share changes, and taken out again.
      int n = base_conflicts;
      for (int m = 0; m < moving_count; ++m) {
        int hash = moving[m] + moving_times[m] * w;
        if (hash >= KEYWORD_SLOT_COUNT) {
          ++n;
          continue;
        }
        int u = base[hash]++;
        n += u == 0 ? 0 : u == 1 ? 2 : 1;
      }
      for (int m = 0; m < moving_count; ++m) {
        int hash = moving[m] + moving_times[m] * w;
        if (hash < KEYWORD_SLOT_COUNT) --base[hash];
      }
      if (n < fewest) {
        fewest = n;
        best = w;
        ties = 1;
      } else if (n == fewest && draw(++ties) == 0) {
        best = w;
      }
    }
    s.weight[c] = best;
  }
  return s;
}

constexpr weight_search found_weights = search_weights();
static_assert(found_weights.found,
              "the search found perfect weights for the keywords");

// The characters that are hashed in some keyword weigh what the search
// found; every other character (and every byte from 0x80 on) weighs
// NO_KEYWORD_WEIGHT, which pushes any hash out of the table at once.
constexpr uint8_t NO_KEYWORD_WEIGHT = KEYWORD_SLOT_COUNT;
static_assert(KEYWORD_SLOT_COUNT <= 255, "a weight is a byte");

constexpr keyword_weight_table make_keyword_weights() {
  keyword_weight_table t{};
  for (uint8_t& w : t.of) w = NO_KEYWORD_WEIGHT;
  for (int k = 0; k < KEYWORD_COUNT; ++k) {
    const char* word = keyword_at(k).word;
    int length = text_length(word);
    const int hashed[3] = {0, length - 1, length >= 3 ? 2 : 0};
    for (int i : hashed) {
      int c = static_cast<uint8_t>(word[i]);
      t.of[c] = static_cast<uint8_t>(found_weights.weight[c]);
    }
  }
  return t;
}

// Each keyword put in the slot of its hash.  `placed` counts the keywords
// that found their slot in the table and free: a keyword whose hash falls
// outside the table or onto another keyword's slot is not counted.
struct keyword_slot_build {
  keyword_slot_table table;
  int placed;
  bool alphabetical;
  bool separate_codes;  // level 25's codes above every code of level 1.1
};

constexpr keyword_slot_build place_keywords(const keyword_weight_table& w) {
  keyword_slot_build b{};
  for (keyword_entry& e : b.table.of) e = {"", 0, 0};
  b.alphabetical = true;
  b.separate_codes = true;
  for (int k = 0; k < KEYWORD_COUNT; ++k) {
    const char* word = keyword_at(k).word;
    java_token_code code = keyword_at(k).token_code;
    int length = text_length(word);
    if (k > 0 && k != COUNT_1_1 && !text_before(keyword_at(k - 1).word, word))
      b.alphabetical = false;
    if ((k < COUNT_1_1) != (code <= LAST_TERMINAL_CODE))
      b.separate_codes = false;
    if (length < KEYWORD_MIN_LEN || length > KEYWORD_MAX_LEN) continue;
    int hash = length + w.of[static_cast<uint8_t>(word[0])] +
               w.of[static_cast<uint8_t>(word[length - 1])];
    if (length >= 3) hash += w.of[static_cast<uint8_t>(word[2])];
    if (hash >= KEYWORD_SLOT_COUNT || b.table.of[hash].length != 0) continue;
    b.table.of[hash] = {word, code, static_cast<int8_t>(length)};
    ++b.placed;
  }
  return b;
}

}  // namespace

constexpr keyword_weight_table keyword_weights = make_keyword_weights();

constexpr keyword_slot_build keyword_build = place_keywords(keyword_weights);
static_assert(COUNT_1_1 == 50 && COUNT_25 == 21 && keyword_build.alphabetical,
              "the fifty keywords of level 1.1 and the twenty-one that level "
              "25 adds, each list in alphabetical order");
static_assert(keyword_build.separate_codes,
              "the words of level 25 have the codes of JAVA25_TOKEN_LIST");
static_assert(keyword_build.placed == KEYWORD_COUNT,
              "every keyword has a slot of its own: the weights are perfect");

constexpr keyword_slot_table keyword_slots = keyword_build.table;

namespace {

constexpr keyword_length_table make_keyword_lengths() {
  keyword_length_table t{};
  for (int k = 0; k < KEYWORD_COUNT; ++k) {
    const char* word = keyword_at(k).word;
    t.of[static_cast<uint8_t>(word[0])] |=
        static_cast<uint16_t>(1u << text_length(word));
  }
  return t;
}

constexpr keyword_text_table make_keyword_texts(const keyword_slot_table& slots) {
  keyword_text_table t{};
  for (int slot = 0; slot < KEYWORD_SLOT_COUNT; ++slot)
    for (int i = 0; i < slots.of[slot].length; ++i)
      t.of[slot][i] = slots.of[slot].word[i];
  return t;
}

}  // namespace

static_assert(KEYWORD_MAX_LEN < 16,
              "a keyword's length is a bit of a 16-bit mask, and its word "
              "fits one block");
constexpr keyword_length_table keyword_lengths = make_keyword_lengths();
constexpr keyword_text_table keyword_texts = make_keyword_texts(keyword_slots);
