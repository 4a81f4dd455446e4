// The level-25 token filter: the decisions java25_filter.h lists.
#include "java25/java25_filter.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

using filter = java25_filter;

// ---- The tokens ahead ------------------------------------------------------

// A token's facts: what its span holds, and the answers of the scans that
// began there.
enum : uint16_t {
  SPAN_KNOWN = 1,      // span is known: past the closer, from this token
  SPAN_NONE = 2,       // no closer: the scan from here fails
  SPAN_OVER_1 = 4,     // "<": one more closer in the closing token
  SPAN_OVER_2 = 8,     // "<": two more
  SPAN_ANNOTATED = 16, // "<": an annotation stands in the arguments
  REFERENCE_KNOWN = 32,   // "<": whether a reference's type begins here
  REFERENCE_TYPE = 64,
  ELEMENT_KNOWN = 128,    // a case label element: whether it is a pattern
  ELEMENT_PATTERN = 256,
};

filter::token& token_at(filter& f, unsigned ahead) {
  return f.ring[(f.first + ahead) & f.ring_mask];
}

// The kind of the token `ahead` places past the next one to hand on (0: the
// next one), read from the scanner as needed; the end of input once the
// input has ended.
int32_t read_ahead(filter& f, unsigned ahead);

inline int32_t peek(filter& f, unsigned ahead) {
  if (ahead < f.count) return token_at(f, ahead).kind;
  return read_ahead(f, ahead);
}

// Twice the room, the tokens read ahead moved to its start in order.
void grow_ring(filter& f) {
  unsigned size = f.ring_mask + 1;
  auto* grown = static_cast<filter::token*>(
      alloc_checked(2 * size * sizeof(filter::token)));
  for (unsigned i = 0; i < f.count; ++i) grown[i] = token_at(f, i);
  free(f.ring);
  f.ring = grown;
  f.ring_mask = 2 * size - 1;
  f.first = 0;
}

int32_t read_ahead(filter& f, unsigned ahead) {
  while (f.count <= ahead) {
    if (f.count > f.ring_mask) grow_ring(f);
    filter::token& t = token_at(f, f.count);
    t.facts = 0;
    if (f.ended) {
      t.kind = END_OF_INPUT_CODE;
      t.mark = token_at(f, f.count - 1).mark;
    } else {
      t.kind = java_lex_ahead(&t.value);
      if (f.keep_places) f.last_read_place = t.mark = java_last_token_mark();
      else t.mark = java_placed_mark({1, 0, t.kind == END_OF_INPUT_CODE});
      if (t.kind == END_OF_INPUT_CODE) f.ended = true;
    }
    ++f.count;
  }
  return token_at(f, ahead).kind;
}

filter::token& next_token(filter& f) {
  peek(f, 0);
  return token_at(f, 0);
}

void drop(filter& f) {
  peek(f, 0);
  ++f.first;
  --f.count;
}

// ---- Kinds ---------------------------------------------------------------------

bool is_contextual(int32_t k) { return k >= RECORD_TK && k <= WITH_TK; }

// What javac reads as an identifier where a name may stand.
bool is_identifier(int32_t k) { return k == ID_TK || is_contextual(k); }

// javac's "lax identifier": an identifier, `_`, `assert` or `enum`.
bool is_lax_identifier(int32_t k) {
  return is_identifier(k) || k == UNDERSCORE_TK || k == ASSERT_TK ||
         k == ENUM_TK;
}

bool is_primitive(int32_t k) {
  switch (k) {
    case BYTE_TK: case SHORT_TK: case INT_TK: case LONG_TK: case CHAR_TK:
    case FLOAT_TK: case DOUBLE_TK: case BOOLEAN_TK:
      return true;
    default:
      return false;
  }
}

bool is_literal(int32_t k) {
  switch (k) {
    case INT_LIT_TK: case FP_LIT_TK: case CHAR_LIT_TK: case STRING_LIT_TK:
    case TRUE_TK: case FALSE_TK: case NULL_TK:
      return true;
    default:
      return false;
  }
}

// Can begin the operand of a cast to a reference type.
bool starts_cast_operand(int32_t k) {
  if (is_lax_identifier(k) || is_literal(k) || is_primitive(k)) return true;
  switch (k) {
    case OP_TK: case NOT_TK: case NEG_TK: case THIS_TK: case SUPER_TK:
    case NEW_TK: case VOID_TK: case SWITCH_TK:
      return true;
    default:
      return false;
  }
}

// A modifier keyword, or what may follow `sealed` and `non-sealed` as a
// modifier (javac's rule, for classes both member and local).
bool may_follow_sealed(filter& f, unsigned at) {
  switch (peek(f, at)) {
    case PUBLIC_TK: case PROTECTED_TK: case PRIVATE_TK: case ABSTRACT_TK:
    case STATIC_TK: case FINAL_TK: case STRICTFP_TK: case CLASS_TK:
    case INTERFACE_TK: case ENUM_TK: case AT_TK: case SEALED_TK: case NON_TK:
      return true;
    default:
      return false;
  }
}

// After `yield`: a yield statement rather than a name (javac's rule).
bool yield_statement_follows(filter& f) {
  int32_t k = peek(f, 1);
  if (is_lax_identifier(k) || is_literal(k) || is_primitive(k)) return true;
  switch (k) {
    case PLUS_TK: case MINUS_TK: case NEW_TK: case SWITCH_TK: case THIS_TK:
    case SUPER_TK: case VOID_TK: case OP_TK: case SC_TK:
      return true;
    case INCR_TK: case DECR_TK:
      return peek(f, 2) != SC_TK;
    case NOT_TK: case NEG_TK:
      return true;
    default:
      return false;
  }
}

// The kinds that need a decision: contextual words, "(", "<", `case` and
// the end; in a case label also the kinds follow_case_label reads.
struct kind_set {
  bool of[LAST_RAW_KIND_CODE + 1];
};
constexpr kind_set make_special(bool in_case_label) {
  kind_set s{};
  for (int k = RECORD_TK; k <= WITH_TK; ++k) s.of[k] = true;
  s.of[END_OF_INPUT_CODE] = s.of[OP_TK] = s.of[LT_TK] = s.of[CASE_TK] = true;
  if (in_case_label)
    for (int k : {CP_TK, OSB_TK, CSB_TK, C_TK, ARROW_TK, REL_CL_TK, OCB_TK,
                  CCB_TK, SC_TK})
      s.of[k] = true;
  return s;
}
constexpr kind_set plain_special = make_special(false);
constexpr kind_set case_label_special = make_special(true);

// The table for the next token: none while tokens are read ahead.
void choose_table(filter& f) {
  f.table = f.count != 0 || f.element_next ? nullptr
            : f.in_case_label              ? f.tables->case_label
                                           : f.tables->plain;
}

bool is_type_keyword(int32_t k) {
  return k == CLASS_TK || k == INTERFACE_TK || k == ENUM_TK || k == RECORD_TK;
}

// A token of `kind` is handed on, its table chosen.  With keep_places the
// token after a type keyword, the type's name, is read through the filter
// (table every), which places it.
inline int32_t hand_on(filter& f, int32_t kind) {
  if (f.keep_places && f.table != nullptr && is_type_keyword(kind))
    f.table = f.tables->every;
  return f.previous = kind;
}

// ---- Scans over a type -------------------------------------------------------------
// Each returns the place (in tokens ahead) just past what it read, or 0
// when the tokens there are not of that shape.

// Just past the ")" that matches the "(" at `at`, or 0 when the input ends
// first.  Every "(" it passes learns its own closer, and one that knows it
// is passed in one step.
unsigned closing_paren(filter& f, unsigned at) {
  uint16_t facts = token_at(f, at).facts;
  if (facts & SPAN_KNOWN) return facts & SPAN_NONE ? 0 : at + token_at(f, at).span;
  record_array<unsigned>& open = f.open_parens;
  open.clear();
  open.push_back(at);
  for (unsigned p = at + 1;;) {
    int32_t k = peek(f, p);
    if (k == OP_TK) {
      filter::token& t = token_at(f, p);
      if (!(t.facts & SPAN_KNOWN)) {
        open.push_back(p++);
        continue;
      }
      if (!(t.facts & SPAN_NONE)) {
        p += t.span;
        continue;
      }
      k = END_OF_INPUT_CODE;
    }
    if (k == END_OF_INPUT_CODE) {
      for (unsigned o : open) token_at(f, o).facts |= SPAN_KNOWN | SPAN_NONE;
      return 0;
    }
    ++p;
    if (k != CP_TK) continue;
    unsigned o = open.back();
    open.pop_back();
    filter::token& opener = token_at(f, o);
    opener.span = p - o;
    opener.facts |= SPAN_KNOWN;
    if (open.empty()) return p;
  }
}

// "@" name, with its arguments skipped as balanced parentheses.
unsigned skip_annotation(filter& f, unsigned at) {
  if (peek(f, at) != AT_TK || !is_identifier(peek(f, at + 1))) return 0;
  at += 2;
  while (peek(f, at) == DOT_TK && is_identifier(peek(f, at + 1))) at += 2;
  if (peek(f, at) != OP_TK) return at;
  return closing_paren(f, at);
}

// Whether a token may stand in type arguments (an annotation aside).
bool in_type_arguments(int32_t k) {
  switch (k) {
    case DOT_TK: case C_TK: case REL_QM_TK: case EXTENDS_TK: case SUPER_TK:
    case AND_TK: case OSB_TK: case CSB_TK:
      return true;
    default:
      return is_lax_identifier(k) || is_primitive(k);
  }
}

// The type arguments from the "<" at `at`: the token's facts, with its
// span known, through the tokens until as many closers as the "<" it
// opens and those nested in it (each closer of ">>" and ">>>" counts); the
// scan fails at a token that cannot stand in type arguments.  Every "<"
// it passes learns its own facts, and one that knows them is passed in
// one step.
void scan_type_arguments(filter& f, unsigned at) {
  if (token_at(f, at).facts & SPAN_KNOWN) return;
  record_array<unsigned>& open = f.open_angles;
  open.clear();
  open.push_back(at);
  unsigned last_annotation = 0;  // where the last annotation read begins
  // Closes the innermost open "<" with the closing token just before p,
  // `more` closers of that token left after this one.
  auto close = [&](unsigned p, unsigned more) {
    unsigned o = open.back();
    open.pop_back();
    filter::token& opener = token_at(f, o);
    opener.span = p - o;
    opener.facts |= SPAN_KNOWN | (more == 1   ? SPAN_OVER_1
                                  : more == 2 ? SPAN_OVER_2
                                              : 0) |
                    (last_annotation > o ? SPAN_ANNOTATED : 0);
  };
  auto fail = [&]() {
    for (unsigned o : open) token_at(f, o).facts |= SPAN_KNOWN | SPAN_NONE;
  };
  for (unsigned p = at + 1;;) {
    int32_t k = peek(f, p);
    unsigned closers = 0;
    switch (k) {
      case LT_TK: {
        filter::token& t = token_at(f, p);
        if (!(t.facts & SPAN_KNOWN)) {
          open.push_back(p++);
          continue;
        }
        if (t.facts & SPAN_NONE) return fail();
        if (t.facts & SPAN_ANNOTATED) last_annotation = p;
        closers = t.facts & SPAN_OVER_1 ? 1 : t.facts & SPAN_OVER_2 ? 2 : 0;
        p += t.span;
        break;
      }
      case GT_TK: closers = 1; ++p; break;
      case SRS_TK: closers = 2; ++p; break;
      case ZRS_TK: closers = 3; ++p; break;
      case AT_TK: {
        unsigned end = skip_annotation(f, p);
        if (end == 0) return fail();
        last_annotation = p;
        p = end;
        continue;
      }
      default:
        if (!in_type_arguments(k)) return fail();
        ++p;
        continue;
    }
    while (closers-- > 0) {
      close(p, closers);
      if (open.empty()) return;
    }
  }
}

// Type arguments from the "<" at `at`, to just past the closer that
// balances it.
unsigned skip_type_arguments(filter& f, unsigned at, bool* annotated) {
  scan_type_arguments(f, at);
  const filter::token& t = token_at(f, at);
  if (t.facts & (SPAN_NONE | SPAN_OVER_1 | SPAN_OVER_2)) return 0;
  if (t.facts & SPAN_ANNOTATED) *annotated = true;
  return at + t.span;
}

struct type_scan {
  unsigned end;    // 0: no type here
  bool generic;    // it has type arguments
  bool annotated;  // an annotation stands in it
  bool simple;     // one identifier, nothing more
};

// A type: annotations, then a primitive type or a dotted name with type
// arguments anywhere, then bracket pairs.
type_scan scan_type(filter& f, unsigned at) {
  type_scan s{0, false, false, false};
  while (peek(f, at) == AT_TK) {
    at = skip_annotation(f, at);
    if (at == 0) return s;
    s.annotated = true;
  }
  unsigned start = at;
  int32_t k = peek(f, at);
  if (is_primitive(k)) {
    ++at;
  } else if (is_lax_identifier(k)) {
    ++at;
    for (;;) {
      if (peek(f, at) == LT_TK) {
        at = skip_type_arguments(f, at, &s.annotated);
        if (at == 0) return s;
        s.generic = true;
      }
      if (peek(f, at) != DOT_TK) break;
      unsigned name = at + 1;
      while (peek(f, name) == AT_TK) {
        name = skip_annotation(f, name);
        if (name == 0) return s;
        s.annotated = true;
      }
      if (!is_lax_identifier(peek(f, name))) break;
      at = name + 1;
    }
  } else {
    return s;
  }
  s.simple = at == start + 1 && !s.annotated && is_lax_identifier(k);
  for (;;) {
    unsigned bracket = at;
    while (peek(f, bracket) == AT_TK) {
      bracket = skip_annotation(f, bracket);
      if (bracket == 0) return s;
    }
    if (peek(f, bracket) != OSB_TK || peek(f, bracket + 1) != CSB_TK) break;
    at = bracket + 2;
    s.simple = false;
  }
  s.end = at;
  return s;
}

// ---- The decisions ---------------------------------------------------------------

bool opens_arguments(int32_t previous) {
  return java25_opens_arguments(previous);
}

enum paren_reading { PLAIN_PAREN, LAMBDA_PAREN, CAST_PAREN };

// The "(" next to hand on: what it opens.
paren_reading read_paren(filter& f) {
  int32_t first = peek(f, 1);
  if (first == CP_TK) return peek(f, 2) == ARROW_TK ? LAMBDA_PAREN : PLAIN_PAREN;
  // `final` among the first parameter's annotations: javac's reading of
  // any modifier list in any order.
  for (unsigned at = 1; peek(f, at) == AT_TK || peek(f, at) == FINAL_TK;) {
    if (peek(f, at) == FINAL_TK) return LAMBDA_PAREN;
    at = skip_annotation(f, at);
    if (at == 0) return PLAIN_PAREN;
  }
  type_scan type = scan_type(f, 1);
  if (type.end == 0) return PLAIN_PAREN;
  unsigned at = type.end;
  int32_t k = peek(f, at);
  if (is_lax_identifier(k) || k == ELLIPSIS_TK) return LAMBDA_PAREN;
  if (k == C_TK) return type.simple ? LAMBDA_PAREN : PLAIN_PAREN;
  bool special = type.generic || type.annotated;
  while (k == AND_TK) {
    type = scan_type(f, at + 1);
    if (type.end == 0) return PLAIN_PAREN;
    at = type.end;
    k = peek(f, at);
    special = true;
  }
  if (k != CP_TK) return PLAIN_PAREN;
  int32_t after = peek(f, at + 1);
  if (after == ARROW_TK) return LAMBDA_PAREN;
  return special && starts_cast_operand(after) ? CAST_PAREN : PLAIN_PAREN;
}

// The "<" next to hand on, after an identifier: whether type arguments
// follow that lead, through more names, type arguments and bracket pairs,
// to "::".  Each "<" the chain passes has the same answer, and learns it.
bool type_arguments_of_reference(filter& f) {
  uint16_t facts = token_at(f, 0).facts;
  if (facts & REFERENCE_KNOWN) return facts & REFERENCE_TYPE;
  record_array<unsigned>& chain = f.groups;
  bool annotated = false;
  bool answer = false;
  unsigned at = skip_type_arguments(f, 0, &annotated);
  chain.clear();
  chain.push_back(0);
  while (at != 0) {
    int32_t k = peek(f, at);
    if (k == COLON_COLON_TK) {
      answer = true;
      break;
    }
    if (k == DOT_TK && is_identifier(peek(f, at + 1))) {
      at += 2;
    } else if (k == LT_TK) {
      chain.push_back(at);
      at = skip_type_arguments(f, at, &annotated);
    } else if (k == OSB_TK && peek(f, at + 1) == CSB_TK) {
      at += 2;
    } else {
      break;
    }
  }
  for (unsigned p : chain)
    token_at(f, p).facts |= REFERENCE_KNOWN | (answer ? REFERENCE_TYPE : 0);
  return answer;
}

// Whether case label elements are patterns: javac's analysis of the same
// tokens, one scan from each element's first token with a depth of type
// arguments, one of parentheses and a pending answer (a pattern, once the
// parentheses close), until it answers.
//
// The scans from the elements of one label run together: the scan from
// an element that reaches a "," outside parentheses is joined there by
// the scan of the element after it, at the same depth of parentheses and
// at a depth of type arguments of its own, 0.  Each scan's depth of type
// arguments is `depth - base`, depth counting every scan's "<" and ">";
// a scan that joins later has the greater base, and a scan is never
// below depth 0 (it answers there), so the scans stand in the order they
// joined with their depths falling, those at depth 0 last.  Scans with the
// same base and pending answer go on alike: they are one group, and a
// group is three entries of f.groups (base, pending, first member) with
// its elements in f.members from its first one to the next group's.
struct element_scans {
  filter& f;
  int depth;         // of type arguments, counted by every scan
  int paren_depth;   // shared by every scan
  record_array<unsigned>& groups;
  record_array<unsigned>& members;

  unsigned count() const { return groups.size() / 3; }
  int base(unsigned g) const { return static_cast<int>(groups[3 * g]); }
  bool pending(unsigned g) const { return groups[3 * g + 1] != 0; }

  void learn(unsigned element, bool pattern) {
    token_at(f, element).facts |=
        ELEMENT_KNOWN | (pattern ? ELEMENT_PATTERN : 0);
  }
  // The last group answers: pattern, or its pending answer.
  void answer_last(int answer) {
    unsigned g = count() - 1;
    bool pattern = answer < 0 ? pending(g) : answer != 0;
    for (unsigned m = groups[3 * g + 2]; m < members.size(); ++m)
      learn(members[m], pattern);
    members.count = groups[3 * g + 2];
    groups.count -= 3;
  }
  // Every group answers: `answer` 1 a pattern, 0 an expression, -1 each
  // its pending answer.
  void answer_all(int answer) {
    while (count() != 0) answer_last(answer);
  }
  // Whether the last group is at depth 0.
  bool last_at_zero() const { return count() != 0 && base(count() - 1) == depth; }
  void answer_at_zero(int answer) {
    while (last_at_zero()) answer_last(answer);
  }
  // An identifier before another at depth 0: a pattern outside
  // parentheses, a pending one inside.
  void name_before_name() {
    if (paren_depth == 0) return answer_at_zero(1);
    // The groups at depth 0 become one, pending.
    if (!last_at_zero()) return;
    unsigned g = count() - 1;
    if (g > 0 && base(g - 1) == depth) {
      groups.count -= 3;
      --g;
    }
    groups[3 * g + 1] = 1;
  }
  void join(unsigned element) {
    unsigned g = count();
    if (g != 0 && base(g - 1) == depth && !pending(g - 1)) {
      members.push_back(element);
      return;
    }
    groups.push_back(static_cast<unsigned>(depth));
    groups.push_back(0);
    groups.push_back(static_cast<unsigned>(members.size()));
    members.push_back(element);
  }
};

// Runs the scans from the element at `start` and those joining them, until
// each has answered.
void scan_case_elements(filter& f, unsigned start) {
  element_scans s{f, 0, 0, f.groups, f.members};
  s.groups.clear();
  s.members.clear();
  unsigned at = start;
  for (;;) {
    // An element begins at `at`.
    int32_t first = peek(f, at);
    if (first == FINAL_TK || first == AT_TK) {
      s.learn(at, true);
      if (s.count() == 0) return;
    } else {
      s.join(at);
    }
    for (;; ++at) {
      int32_t k = peek(f, at);
      int32_t next = peek(f, at + 1);
      switch (k) {
        case UNDERSCORE_TK:
          if (next == CP_TK || next == C_TK) s.answer_at_zero(1);
          else if (is_lax_identifier(next)) s.name_before_name();
          break;
        case DOT_TK: case REL_QM_TK: case EXTENDS_TK: case SUPER_TK:
        case C_TK:
          break;
        case LT_TK:
          ++s.depth;
          break;
        case ZRS_TK: case SRS_TK: case GT_TK:
          s.depth -= k == ZRS_TK ? 3 : k == SRS_TK ? 2 : 1;
          while (s.count() != 0 && s.base(s.count() - 1) > s.depth)
            s.answer_last(0);
          if (next != DOT_TK)
            s.answer_at_zero(is_lax_identifier(next) || next == OP_TK);
          break;
        case AT_TK: {
          unsigned end = skip_annotation(f, at);
          if (end == 0) s.answer_all(-1);
          else at = end - 1;
          break;
        }
        case OSB_TK:
          if (next == CSB_TK && is_lax_identifier(peek(f, at + 2))) s.answer_all(1);
          else if (next != CSB_TK) s.answer_all(-1);
          else ++at;
          break;
        case OP_TK:
          if (next == CP_TK)
            s.answer_all(!(s.paren_depth != 0 && peek(f, at + 2) == ARROW_TK));
          else
            ++s.paren_depth;
          break;
        case CP_TK:
          --s.paren_depth;
          if (s.paren_depth == 0 && next == WHEN_TK) s.answer_at_zero(1);
          break;
        case ARROW_TK:
          s.answer_all(s.paren_depth > 0 ? 0 : -1);
          break;
        case FINAL_TK:
          s.answer_all(s.paren_depth > 0 ? 1 : -1);
          break;
        default:
          if (is_primitive(k) || k == VOID_TK || is_lax_identifier(k)) {
            if (is_lax_identifier(next)) s.name_before_name();
            else if (s.paren_depth == 0 && (next == ARROW_TK || next == C_TK))
              s.answer_at_zero(0);
            break;
          }
          s.answer_all(-1);
          break;
      }
      if (s.count() == 0) return;
      if (k == C_TK && s.paren_depth == 0) break;
    }
    ++at;
  }
}

// Whether the case label element starting with the next token is a
// pattern.
bool element_is_pattern(filter& f) {
  peek(f, 0);
  if (!(token_at(f, 0).facts & ELEMENT_KNOWN)) scan_case_elements(f, 0);
  return token_at(f, 0).facts & ELEMENT_PATTERN;
}

// The kind a contextual word next to hand on is given.
int32_t contextual_kind(filter& f, int32_t k) {
  auto keyword_if = [&](bool condition) {
    return condition && f.would_shift(f.parser, k) ? k : ID_TK;
  };
  switch (k) {
    case VAR_TK:
      return ID_TK;
    case RECORD_TK: case MODULE_TK:
      return keyword_if(is_identifier(peek(f, 1)));
    case OPEN_TK:
      return keyword_if(peek(f, 1) == MODULE_TK);
    case SEALED_TK:
      return keyword_if(may_follow_sealed(f, 1));
    case YIELD_TK:
      return keyword_if(yield_statement_follows(f));
    case TRANSITIVE_TK:
      return keyword_if(peek(f, 1) != SC_TK && peek(f, 1) != DOT_TK);
    case NON_TK:
      if (peek(f, 1) == MINUS_TK && peek(f, 2) == SEALED_TK &&
          f.would_shift(f.parser, NON_SEALED_KIND))
        return NON_SEALED_KIND;
      return ID_TK;
    default:  // permits, when and the other module words
      return keyword_if(true);
  }
}

// Follows the brackets of a case label, so that a comma at its own level
// starts the next element and an arrow or colon there ends the label.
void follow_case_label(filter& f, int32_t kind) {
  if (kind == CASE_TK) {
    f.in_case_label = true;
    f.case_depth = 0;
    f.element_next = true;
    choose_table(f);
    return;
  }
  if (!f.in_case_label) return;
  switch (kind) {
    case OP_TK: case LAMBDA_OP_KIND: case CAST_OP_KIND: case OSB_TK:
      ++f.case_depth;
      break;
    case CP_TK: case CSB_TK:
      --f.case_depth;
      break;
    case C_TK:
      if (f.case_depth == 0) f.element_next = true;
      break;
    case ARROW_TK: case REL_CL_TK: case OCB_TK: case CCB_TK: case SC_TK:
      if (f.case_depth <= 0) {
        f.in_case_label = false;
        choose_table(f);
      }
      break;
    default:
      break;
  }
}

// Called as a token is handed on, before f.previous becomes its kind.
inline void keep_type_name_place(filter& f, int32_t kind) {
  if (f.keep_places && is_type_keyword(f.previous)) {
    f.type_name_place = f.last_place;
    if (kind == ID_TK) f.header_pending = true;
  }
}

// With keep_places, called as a token of `kind` and `value` is handed on,
// before f.previous becomes its kind: counts the braces and keeps the
// marks of the "}" and of main's name.  `ahead` is the token's mark when
// it was read ahead, none when it is the scanner's last token (marked only
// if it is one of those).  The kind tables of a run that keeps places send
// every identifier and brace through here (java25_make_kind_tables).
[[gnu::noinline]] void keep_body_places(filter& f, int32_t kind,
                                        const token_value& value,
                                        const java_token_mark* ahead) {
  switch (kind) {
    case ID_TK:
      f.main_pending = value.id_text[0] == 'm' && java_id_is(value.id_text, "main");
      if (f.main_pending)
        f.main_pending_place = ahead != nullptr ? *ahead : java_last_token_mark();
      break;
    case OP_TK:
      // An identifier before it was the token handed on last.
      if (f.main_pending && f.previous == ID_TK) f.main_name_place = f.main_pending_place;
      f.main_pending = false;
      break;
    case OCB_TK:
      ++f.brace_depth;
      break;
    case CCB_TK:
      if (f.brace_depth > 0) --f.brace_depth;
      if (!f.header_pending &&
          (f.brace_depth >= f.watched.count || f.watched[f.brace_depth] == 0))
        break;
      while (f.closed_at.count <= f.brace_depth)
        f.closed_at.push_back(java_placed_mark({0, 0, 0}));
      f.closed_at[f.brace_depth] = ahead != nullptr ? *ahead : java_last_token_mark();
      break;
    default:
      break;
  }
}

// Whether a token of `kind` asks for keep_body_places.
inline bool keeps_body_place(int32_t kind) {
  return kind == ID_TK || kind == OP_TK || kind == OCB_TK || kind == CCB_TK;
}

// The next token through the decisions, with the tokens read ahead.
[[gnu::noinline]] int decide_next(filter& f, token_value* value) {
  if (f.element_next) {
    f.element_next = false;
    if (element_is_pattern(f)) {
      f.last_place = next_token(f).mark;
      choose_table(f);
      return f.previous = PATTERN_KIND;
    }
  }
  filter::token& t = next_token(f);
  int32_t kind = t.kind;
  *value = t.value;
  f.last_place = t.mark;
  if (is_contextual(kind)) {
    kind = contextual_kind(f, kind);
    if (kind == NON_SEALED_KIND) {
      drop(f);
      drop(f);
    }
  } else if (kind == OP_TK) {
    // After a name, `this`, `super` or a statement keyword it opens
    // arguments or a condition.
    if (!opens_arguments(f.previous)) {
      paren_reading reading = read_paren(f);
      if (reading == LAMBDA_PAREN && f.would_shift(f.parser, LAMBDA_OP_KIND))
        kind = LAMBDA_OP_KIND;
      else if (reading == CAST_PAREN && f.would_shift(f.parser, CAST_OP_KIND))
        kind = CAST_OP_KIND;
    }
  } else if (kind == LT_TK) {
    // The parser's answer first: in a declaration it is no, and the type
    // arguments are not read ahead.
    if (f.previous == ID_TK && f.would_shift(f.parser, TYPE_LT_KIND) &&
        type_arguments_of_reference(f))
      kind = TYPE_LT_KIND;
  }
  drop(f);
  follow_case_label(f, kind);
  choose_table(f);
  keep_type_name_place(f, kind);
  if (f.keep_bodies && keeps_body_place(kind))
    keep_body_places(f, kind, *value, &f.last_place);
  return hand_on(f, kind);
}

}  // namespace

void java25_make_kind_tables(java25_kind_tables& tables,
                             const uint8_t* terminal_of, bool keep_places) {
  for (int k = 0; k <= LAST_RAW_KIND_CODE; ++k) {
    uint8_t t = terminal_of[k];
    bool looked_at = is_type_keyword(k) || (keep_places && keeps_body_place(k));
    tables.plain[k] = plain_special.of[k] || looked_at ? t | NEEDS_FILTER : t;
    tables.case_label[k] =
        case_label_special.of[k] || looked_at ? t | NEEDS_FILTER : t;
    tables.every[k] = t | NEEDS_FILTER;
  }
}

void java25_filter_start(java25_filter& f, java25_shift_query query,
                         void* parser, bool keep_places,
                         const java25_kind_tables& tables) {
  f.keep_places = keep_places;
  f.keep_bodies = keep_places;
  f.tables = &tables;
  if (f.ring == nullptr) {
    constexpr unsigned first_size = 128;  // more than common decisions read
    f.ring = static_cast<filter::token*>(
        alloc_checked(first_size * sizeof(filter::token)));
    f.ring_mask = first_size - 1;
  }
  f.first = 0;
  f.count = 0;
  f.ended = false;
  f.previous = END_OF_INPUT_CODE;
  f.last_place = f.type_name_place = java_placed_mark({1, 0, 0});
  f.last_read_place = java_placed_mark({0, 0, 0});  // no token's
  f.main_name_place = java_placed_mark({0, 0, 0});
  f.main_pending = false;
  f.brace_depth = 0;
  f.closed_at.clear();
  f.watched.clear();
  f.header_pending = false;
  f.element_next = false;
  f.in_case_label = false;
  f.case_depth = 0;
  f.would_shift = query;
  f.parser = parser;
  choose_table(f);
}

int java25_filter_take(java25_filter& f, int32_t kind, token_value* value) {
  if (f.table == f.tables->plain && java25_filter_pass_body_token(f, kind, *value))
    return kind;
  if (kind == VAR_TK) kind = ID_TK;
  bool plain = (kind == OP_TK && opens_arguments(f.previous)) ||
               (kind == LT_TK && f.previous != ID_TK) ||
               (kind != OP_TK && kind != LT_TK && !plain_special.of[kind]);
  if (plain) {
    // Handed on as read: its place stays the scanner's last token's
    // (java25_filter_last_place).  A type's name is placed now.
    if (f.keep_places) {
      if (is_type_keyword(f.previous)) {
        f.type_name_place = java_last_token_mark();
        if (kind == ID_TK) f.header_pending = true;
      }
      if (f.keep_bodies && keeps_body_place(kind))
        keep_body_places(f, kind, *value, nullptr);
    }
    follow_case_label(f, kind);
    choose_table(f);
    return hand_on(f, kind);
  }
  filter::token& t = token_at(f, 0);
  t.kind = kind;
  t.facts = 0;
  t.value = *value;
  if (f.keep_places) f.last_read_place = t.mark = java_last_token_mark();
  else t.mark = java_placed_mark({1, 0, kind == END_OF_INPUT_CODE});
  f.count = 1;
  f.table = nullptr;
  if (kind == END_OF_INPUT_CODE) f.ended = true;
  return decide_next(f, value);
}

int java25_filter_decide(java25_filter& f, token_value* value) {
  // A token read ahead that needs nothing is handed on at once.
  if (!f.element_next && !f.in_case_label) {
    filter::token& t = token_at(f, 0);
    int32_t kind = t.kind;
    if (!plain_special.of[kind]) {
      *value = t.value;
      if (f.keep_places) {
        f.last_place = t.mark;
        keep_type_name_place(f, kind);
        if (f.keep_bodies && keeps_body_place(kind))
          keep_body_places(f, kind, t.value, &t.mark);
      }
      ++f.first;
      if (--f.count == 0) f.table = f.tables->plain;
      return hand_on(f, kind);
    }
  }
  return decide_next(f, value);
}

void java25_filter_free(java25_filter& f) {
  free(f.ring);
  f.ring = nullptr;
  for (record_array<unsigned>* a :
       {&f.open_parens, &f.open_angles, &f.groups, &f.members}) {
    free(a->items);
    *a = record_array<unsigned>{};
  }
  free(f.closed_at.items);
  f.closed_at = record_array<java_token_mark>{};
  free(f.watched.items);
  f.watched = record_array<uint32_t>{};
}

void java25_filter_keep_main_pending(java25_filter& f) {
  f.main_pending_place = java_last_token_mark();
}

void java25_filter_keep_close(java25_filter& f) {
  keep_body_places(f, CCB_TK, token_value{}, nullptr);
}

java_token_place java25_filter_type_name_place(const java25_filter& f) {
  return java_token_place_of(f.type_name_place);
}

size_t java25_filter_brace_depth(const java25_filter& f) {
  return f.brace_depth - (f.previous == OCB_TK ? 1 : 0);
}

void java25_filter_watch(java25_filter& f, size_t depth, int opens) {
  if (opens > 0) f.header_pending = false;
  while (f.watched.count <= depth) f.watched.push_back(0);
  if (opens > 0 || f.watched[depth] > 0) f.watched[depth] += opens;
}

java_token_place java25_filter_closed_at(const java25_filter& f, size_t depth) {
  return depth < f.closed_at.count ? java_token_place_of(f.closed_at[depth])
                                   : java_token_place{0, 0, 0};
}

java_token_place java25_filter_main_name_place(const java25_filter& f) {
  return java_token_place_of(f.main_name_place);
}

java_token_place java25_filter_last_place(const java25_filter& f) {
  if (!f.keep_places || f.count != 0) return java_token_place_of(f.last_place);
  // Nothing read ahead: the token handed on last is the scanner's last
  // token, unless no token was read since the ring's last one (tokens
  // stand at distinct places), when it was taken from the ring.
  java_token_place place = java_last_token_place();
  java_token_place ring_last = java_token_place_of(f.last_read_place);
  if (place.line == ring_last.line && place.column == ring_last.column &&
      place.at_end == ring_last.at_end)
    return java_token_place_of(f.last_place);
  return place;
}
