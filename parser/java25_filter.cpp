// The level-25 token filter: the decisions java25_filter.h lists.
#include "parser/java25_filter.h"

#include <cstring>
#include <initializer_list>

namespace {

using filter = java25_filter;

// ---- The tokens ahead ------------------------------------------------------

// The kind of the token `ahead` places past the next one to hand on (0: the
// next one), read from the scanner as needed; the end of input past the
// look-ahead bound, so that no scan goes further.
int32_t read_ahead(filter& f, unsigned ahead);

inline int32_t peek(filter& f, unsigned ahead) {
  if (ahead < f.count) return f.ring[(f.first + ahead) & (filter::RING - 1)].kind;
  return read_ahead(f, ahead);
}

int32_t read_ahead(filter& f, unsigned ahead) {
  if (ahead > FILTER_LOOKAHEAD) return END_OF_INPUT_CODE;
  while (f.count <= ahead) {
    filter::token& t = f.ring[(f.first + f.count) & (filter::RING - 1)];
    if (f.ended) {
      t.kind = END_OF_INPUT_CODE;
      t.place = f.ring[(f.first + f.count - 1) & (filter::RING - 1)].place;
    } else {
      t.kind = java_lex_ahead(&t.value);
      if (f.keep_places) t.place = java_last_token_place();
      else t.place = java_token_place{1, 0, t.kind == END_OF_INPUT_CODE};
      if (t.kind == END_OF_INPUT_CODE) f.ended = true;
    }
    ++f.count;
  }
  return f.ring[(f.first + ahead) & (filter::RING - 1)].kind;
}

filter::token& next_token(filter& f) {
  peek(f, 0);
  return f.ring[f.first & (filter::RING - 1)];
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
// the end; in a case label also the kinds follow_case_label reads; when
// places are kept, every kind.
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
            : f.keep_places                ? f.tables->every
            : f.in_case_label              ? f.tables->case_label
                                           : f.tables->plain;
}

// ---- Scans over a type -------------------------------------------------------------
// Each returns the place (in tokens ahead) just past what it read, or 0
// when the tokens there are not of that shape.

// "@" name, with its arguments skipped as balanced parentheses.
unsigned skip_annotation(filter& f, unsigned at) {
  if (peek(f, at) != AT_TK || !is_identifier(peek(f, at + 1))) return 0;
  at += 2;
  while (peek(f, at) == DOT_TK && is_identifier(peek(f, at + 1))) at += 2;
  if (peek(f, at) != OP_TK) return at;
  int depth = 0;
  for (;; ++at) {
    int32_t k = peek(f, at);
    if (k == END_OF_INPUT_CODE) return 0;
    if (k == OP_TK) ++depth;
    if (k == CP_TK && --depth == 0) return at + 1;
  }
}

// Type arguments from the "<" at `at`, to just past the closer that
// balances it.
unsigned skip_type_arguments(filter& f, unsigned at, bool* annotated) {
  int depth = 1;
  for (++at;;) {
    int32_t k = peek(f, at);
    switch (k) {
      case LT_TK: ++depth; break;
      case GT_TK: depth -= 1; break;
      case SRS_TK: depth -= 2; break;
      case ZRS_TK: depth -= 3; break;
      case AT_TK:
        at = skip_annotation(f, at);
        if (at == 0) return 0;
        *annotated = true;
        continue;
      case DOT_TK: case C_TK: case REL_QM_TK: case EXTENDS_TK: case SUPER_TK:
      case AND_TK: case OSB_TK: case CSB_TK:
        break;
      default:
        if (!is_lax_identifier(k) && !is_primitive(k)) return 0;
    }
    ++at;
    if (depth == 0) return at;
    if (depth < 0) return 0;
  }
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
  if (first == FINAL_TK) return LAMBDA_PAREN;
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
// to "::".
bool type_arguments_of_reference(filter& f) {
  bool annotated = false;
  unsigned at = skip_type_arguments(f, 0, &annotated);
  if (at == 0) return false;
  for (;;) {
    int32_t k = peek(f, at);
    if (k == COLON_COLON_TK) return true;
    if (k == DOT_TK && is_identifier(peek(f, at + 1))) {
      at += 2;
    } else if (k == LT_TK) {
      at = skip_type_arguments(f, at, &annotated);
      if (at == 0) return false;
    } else if (k == OSB_TK && peek(f, at + 1) == CSB_TK) {
      at += 2;
    } else {
      return false;
    }
  }
}

// Whether the case label element starting with the next token is a
// pattern; javac's analysis of the same tokens.
bool element_is_pattern(filter& f) {
  int32_t first = peek(f, 0);
  if (first == FINAL_TK || first == AT_TK) return true;
  int type_depth = 0;
  int paren_depth = 0;
  bool pending = false;  // a pattern, once the parentheses close
  for (unsigned at = 0; at <= FILTER_LOOKAHEAD; ++at) {
    int32_t k = peek(f, at);
    int32_t next = peek(f, at + 1);
    switch (k) {
      case UNDERSCORE_TK:
        if (type_depth == 0 && (next == CP_TK || next == C_TK)) return true;
        if (type_depth == 0 && is_lax_identifier(next)) {
          if (paren_depth == 0) return true;
          pending = true;
        }
        break;
      case DOT_TK: case REL_QM_TK: case EXTENDS_TK: case SUPER_TK: case C_TK:
        break;
      case LT_TK:
        ++type_depth;
        break;
      case ZRS_TK: case SRS_TK: case GT_TK:
        type_depth -= k == ZRS_TK ? 3 : k == SRS_TK ? 2 : 1;
        if (type_depth == 0 && next != DOT_TK)
          return is_lax_identifier(next) || next == OP_TK;
        if (type_depth < 0) return false;
        break;
      case AT_TK: {
        unsigned end = skip_annotation(f, at);
        if (end == 0) return pending;
        at = end - 1;
        break;
      }
      case OSB_TK:
        if (next == CSB_TK && is_lax_identifier(peek(f, at + 2))) return true;
        if (next != CSB_TK) return pending;
        ++at;
        break;
      case OP_TK:
        if (next == CP_TK)
          return !(paren_depth != 0 && peek(f, at + 2) == ARROW_TK);
        ++paren_depth;
        break;
      case CP_TK:
        --paren_depth;
        if (paren_depth == 0 && type_depth == 0 && next == WHEN_TK) return true;
        break;
      case ARROW_TK:
        return paren_depth > 0 ? false : pending;
      case FINAL_TK:
        if (paren_depth > 0) return true;
        return pending;
      default:
        if (is_primitive(k) || k == VOID_TK || is_lax_identifier(k)) {
          if (type_depth == 0 && is_lax_identifier(next)) {
            if (paren_depth == 0) return true;
            pending = true;
          } else if (type_depth == 0 && paren_depth == 0 &&
                     (next == ARROW_TK || next == C_TK)) {
            return false;
          }
          break;
        }
        return pending;
    }
  }
  return pending;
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

// Called as a token of `kind` and `value` is handed on, its place in
// f.last_place, before f.previous becomes its kind; twice for the same
// token changes nothing.
inline void keep_name_places(filter& f, int32_t kind, const token_value& value) {
  if (!f.keep_places) return;
  if (f.previous == CLASS_TK || f.previous == INTERFACE_TK ||
      f.previous == ENUM_TK || f.previous == RECORD_TK)
    f.type_name_place = f.last_place;
  if (kind == OP_TK && f.main_pending) {
    f.main_name_place = f.main_pending_place;
    f.main_pending = false;
  } else if (kind == ID_TK && value.id_text[0] == 'm' &&
             strcmp(value.id_text, "main") == 0) {
    f.main_pending_place = f.last_place;
    f.main_pending = true;
  } else if (kind != OP_TK) {
    f.main_pending = false;
  }
  if (kind == OCB_TK) {
    ++f.brace_depth;
  } else if (kind == CCB_TK) {
    if (f.brace_depth > 0) --f.brace_depth;
    while (f.closed_at.count <= f.brace_depth)
      f.closed_at.push_back(java_token_place{0, 0, 0});
    f.closed_at[f.brace_depth] = f.last_place;
  }
}

// The next token through the decisions, with the tokens read ahead.
[[gnu::noinline]] int decide_next(filter& f, token_value* value) {
  if (f.element_next) {
    f.element_next = false;
    if (element_is_pattern(f)) {
      f.last_place = next_token(f).place;
      choose_table(f);
      return f.previous = PATTERN_KIND;
    }
  }
  filter::token& t = next_token(f);
  int32_t kind = t.kind;
  *value = t.value;
  f.last_place = t.place;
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
  keep_name_places(f, kind, *value);
  return f.previous = kind;
}

}  // namespace

void java25_make_kind_tables(java25_kind_tables& tables,
                             const uint8_t* terminal_of) {
  for (int k = 0; k <= LAST_RAW_KIND_CODE; ++k) {
    uint8_t t = terminal_of[k];
    tables.plain[k] = plain_special.of[k] ? t | NEEDS_FILTER : t;
    tables.case_label[k] = case_label_special.of[k] ? t | NEEDS_FILTER : t;
    tables.every[k] = t | NEEDS_FILTER;
  }
}

void java25_filter_start(java25_filter& f, java25_shift_query query,
                         void* parser, bool keep_places,
                         const java25_kind_tables& tables) {
  f.keep_places = keep_places;
  f.tables = &tables;
  f.first = 0;
  f.count = 0;
  f.ended = false;
  f.previous = END_OF_INPUT_CODE;
  f.last_place = f.type_name_place = java_token_place{1, 0, 0};
  f.main_name_place = java_token_place{0, 0, 0};
  f.main_pending = false;
  f.brace_depth = 0;
  f.closed_at.clear();
  f.element_next = false;
  f.in_case_label = false;
  f.case_depth = 0;
  f.would_shift = query;
  f.parser = parser;
  choose_table(f);
}

int java25_filter_take(java25_filter& f, int32_t kind, token_value* value) {
  if (f.keep_places) {
    f.last_place = java_last_token_place();
    keep_name_places(f, kind, *value);  // the token just read is the next handed on
  }
  if (kind == VAR_TK) kind = ID_TK;
  bool plain = (kind == OP_TK && opens_arguments(f.previous)) ||
               (kind == LT_TK && f.previous != ID_TK) ||
               (kind != OP_TK && kind != LT_TK && !plain_special.of[kind]);
  if (plain) {
    follow_case_label(f, kind);
    choose_table(f);
    return f.previous = kind;
  }
  filter::token& t = f.ring[f.first & (filter::RING - 1)];
  t.kind = kind;
  t.value = *value;
  t.place = f.keep_places ? f.last_place
                          : java_token_place{1, 0, kind == END_OF_INPUT_CODE};
  f.count = 1;
  f.table = nullptr;
  if (kind == END_OF_INPUT_CODE) f.ended = true;
  return decide_next(f, value);
}

int java25_filter_decide(java25_filter& f, token_value* value) {
  // A token read ahead that needs nothing is handed on at once.
  if (!f.element_next && !f.in_case_label && !f.keep_places) {
    filter::token& t = f.ring[f.first & (filter::RING - 1)];
    int32_t kind = t.kind;
    if (!plain_special.of[kind]) {
      *value = t.value;
      ++f.first;
      if (--f.count == 0) f.table = f.tables->plain;
      return f.previous = kind;
    }
  }
  return decide_next(f, value);
}

java_token_place java25_filter_type_name_place(const java25_filter& f) {
  return f.type_name_place;
}

size_t java25_filter_brace_depth(const java25_filter& f) {
  return f.brace_depth - (f.previous == OCB_TK ? 1 : 0);
}

java_token_place java25_filter_closed_at(const java25_filter& f, size_t depth) {
  return depth < f.closed_at.count ? f.closed_at[depth] : java_token_place{0, 0, 0};
}

java_token_place java25_filter_main_name_place(const java25_filter& f) {
  return f.main_name_place;
}

java_token_place java25_filter_last_place(const java25_filter& f) {
  return f.last_place;
}
