// The token filter between the scanner and the parser at level 25.
//
// The Java 25 grammar (java25/java25.grammar) needs a few decisions that one
// token of look-ahead cannot make.  The filter makes them by looking at the
// coming tokens, and hands the parser the scanner's kinds with these
// changes:
// - A contextual word (record, sealed, permits, yield, when, module, open,
//   requires, transitive, exports, opens, to, uses, provides, with) stays
//   its own kind only where the parser could shift it as a keyword and,
//   for some, the next token agrees (javac's rules: `record` before an
//   identifier, `yield` before what can start an expression, `sealed`
//   before a modifier or a type keyword, `module` before a name, `open`
//   before `module`, `transitive` not before ";" or "."); anywhere else it
//   becomes ID_TK.  `var` is always ID_TK.
// - `non` `-` `sealed` where the parser could shift a modifier becomes one
//   NON_SEALED_KIND.
// - A "(" that opens lambda parameters becomes LAMBDA_OP_KIND, one that
//   opens a cast to a type with type arguments, an intersection or an
//   annotation CAST_OP_KIND (a cast to a plain name is the grammar's).
// - A "<" after an identifier that opens the type arguments of a method
//   reference's type (List<String>::new) becomes TYPE_LT_KIND.
// - Before a case label element that is a pattern the filter inserts
//   PATTERN_KIND.
//
// Look-ahead.  A decision reads as far as javac's analysis of the same
// tokens does, without a bound, and stays linear in the file: the filter
// keeps every token it has read ahead until it hands it on, and remembers
// on a token what a scan learnt there, so that no scan goes over the same
// tokens twice:
// - on a "(", where its matching ")" stands (an annotation's arguments are
//   skipped in one step);
// - on a "<", where the type arguments it opens end, by one, two or three
//   of the closers of ">", ">>" and ">>>", or that they do not; and whether
//   the reference's type it may begin leads to "::";
// - on the first token of a case label element, whether it is a pattern:
//   the scan from one element follows at once every element that starts
//   inside what it reads (each of them is the same scan from a depth of
//   type arguments of its own), so that the elements of one label are read
//   in one pass.
// A scan stops at the first token that cannot continue what it reads: a
// type (names, dots, type arguments, wildcards, brackets, annotations), a
// lambda's first parameter, or a case label element.  A parenthesis
// decision never reads past the "(" of an expression, since no type holds
// one (but an annotation's arguments, skipped whole), so nested
// parentheses are each scanned to their first non-type token only.
//
// The query "would the parser shift this kind now" is the engine's: it
// follows the reductions the parser would make on that kind from its
// current state stack, without changing it.
#ifndef JDECLS_JAVA25_JAVA25_FILTER_H
#define JDECLS_JAVA25_JAVA25_FILTER_H

#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "lexer/scanner.h"
#include "lexer/tokens.h"

// The synthetic kinds, numbered after the scanner's.
enum java25_filter_kind : int32_t {
  LAMBDA_OP_KIND = LAST_RAW_KIND_CODE + 1,
  CAST_OP_KIND,
  TYPE_LT_KIND,
  PATTERN_KIND,
  NON_SEALED_KIND,
  LAST_FILTER_KIND = NON_SEALED_KIND
};

// Per raw kind, the grammar's terminal for it, plus NEEDS_FILTER when the
// filter must look at the token (a decision to make, a place to keep, a
// case label to follow): made once from a grammar's terminal per kind, so
// that the common token costs one lookup.  The tables of a filter that
// keeps places send identifiers and braces through it as well (for the
// places of main's name and of each body's "}").
constexpr uint8_t NEEDS_FILTER = 0x80;
struct java25_kind_tables {
  uint8_t plain[LAST_RAW_KIND_CODE + 1];       // outside case labels
  uint8_t case_label[LAST_RAW_KIND_CODE + 1];  // inside one
  uint8_t every[LAST_RAW_KIND_CODE + 1];       // a type's name, placed
};
// terminal_of maps every kind up to LAST_FILTER_KIND to a terminal below
// NEEDS_FILTER.
void java25_make_kind_tables(java25_kind_tables& tables,
                             const uint8_t* terminal_of, bool keep_places);

// Whether the parser would shift a token of `kind` in its present state.
using java25_shift_query = bool (*)(void* parser, int kind);

// The filter's state for one file: the tokens read ahead, with their values
// and marks, and what it remembers of those it handed on.  A place is kept
// as the scanner's mark of its token (java_last_token_mark) and worked out
// only when asked for: the tokens read ahead are many, the places asked
// for few, and a place worked out as its token is read costs the bytes
// since the last one (at level 25, 8 % of a record's instructions).
struct java25_filter {
  struct token {
    int32_t kind;
    uint32_t span;  // what a scan learnt, in tokens from this one (facts)
    token_value value;
    java_token_mark mark;
    uint16_t facts;  // the filter's own bits: what span means, and more
  };
  // The tokens read ahead, in a ring of ring_mask + 1 places (a power of
  // two), grown while a decision reads further; null before the first
  // start.  Kept from one file to the next.
  token* ring = nullptr;
  unsigned ring_mask = 0;
  unsigned first;  // index of the next token to hand on
  unsigned count;  // tokens read ahead, from first
  // Scratch of the scans, kept from one file to the next: the open "(" of
  // a scan for a closer, the open "<" of one over type arguments, and the
  // groups of a scan over case label elements with the elements of each.
  record_array<unsigned> open_parens = {};
  record_array<unsigned> open_angles = {};
  record_array<unsigned> groups = {};
  record_array<unsigned> members = {};
  bool ended;      // java_lex returned the end of input
  int32_t previous;             // the kind last handed on
  // With keep_places: the mark of the token last handed on from the
  // tokens read ahead, and that of the token read last into them (line 0
  // before any); one handed on as it was read is placed only when asked
  // for (java25_filter_last_place), as the scanner's last token.
  java_token_mark last_place;
  java_token_mark last_read_place;
  // With keep_places: that of the token handed on last right after class,
  // interface, enum or record, the name of the type being declared.
  java_token_mark type_name_place;
  // With keep_places: that of the last identifier `main` handed on right
  // before a "(" (line 0: none yet), and of the identifier handed on last
  // when it is `main` (main_pending, never set without keep_places: the
  // parse's token source hands a "(" on by itself only while it is
  // false).
  java_token_mark main_name_place;
  java_token_mark main_pending_place;
  bool main_pending;
  // With keep_places: the depth of the braces handed on, and for each
  // depth the mark of the "}" that last brought it back there while it
  // was watched: while a type's name was handed on and its header not yet
  // begun (header_pending), or while a type whose header stands at that
  // depth is open (watched[depth] > 0, java25_filter_watch).  Any other
  // "}" is no type's end, and is not placed: the place of a "}" is most
  // of what a record's braces cost.
  size_t brace_depth;
  record_array<java_token_mark> closed_at = {};
  record_array<uint32_t> watched = {};
  bool header_pending;
  bool element_next;  // a case label element begins with the next token
  bool in_case_label;
  int case_depth;  // open brackets since the case label began
  bool keep_places;  // keep the places java25_filter_last_place and
                     // java25_filter_type_name_place give
  // Keep the places of braces and of `main` too (a record that gives the
  // types' ends and the main candidates' places; --warn-stops does not
  // need them).  Set with keep_places by java25_filter_start; a caller
  // may clear it after.
  bool keep_bodies;
  // Nothing read ahead: the next token is read now and needs the filter
  // only if this table says so of its kind; none while tokens are read
  // ahead.
  const uint8_t* table;
  const java25_kind_tables* tables;
  java25_shift_query would_shift;
  void* parser;
};

// Makes the filter ready for the file the scanner has just started;
// keep_places asks for the places that java25_filter_last_place gives.
void java25_filter_start(java25_filter& f, java25_shift_query query,
                         void* parser, bool keep_places,
                         const java25_kind_tables& tables);
// Frees what the filter holds (a worker's filter is kept until the end).
void java25_filter_free(java25_filter& f);
// A "(" after this kind opens arguments or a condition: it follows a name,
// `this`, `super` or a statement keyword.
inline bool java25_opens_arguments(int32_t previous) {
  switch (previous) {
    case ID_TK: case THIS_TK: case SUPER_TK: case IF_TK: case WHILE_TK:
    case FOR_TK: case SWITCH_TK: case CATCH_TK: case SYNCHRONIZED_TK:
    case TRY_TK: case CSB_TK:
      return true;
    default:
      return false;
  }
}

// The next kind for the parser, and its value in *value; f.parser is what
// f.would_shift is asked about.  java25_filter_take goes on with a token
// just read whose table entry has NEEDS_FILTER, java25_filter_decide with
// the tokens read ahead.
int java25_filter_take(java25_filter& f, int32_t kind, token_value* value);
int java25_filter_decide(java25_filter& f, token_value* value);
inline int java25_filter_next(java25_filter& f, token_value* value) {
  if (f.table != nullptr) {
    int32_t kind = java_lex25(value);
    if (f.table[kind] < NEEDS_FILTER) return f.previous = kind;
    return java25_filter_take(f, kind, value);
  }
  return java25_filter_decide(f, value);
}
// The kind tables of a filter that keeps body places send every identifier
// and brace through the filter only for main's name and the braces: from
// the plain table (nothing read ahead, no case label, no type's name next)
// one of them needs nothing else, and java25_filter_take hands it on
// through this first, without its decisions: an identifier, "{" or
// "}" is a few stores, so that a record's parse pays for them about what a
// parse without places does (the parse's token source hands on itself an
// identifier that cannot be `main`).  False for any other kind.
void java25_filter_keep_main_pending(java25_filter& f);
void java25_filter_keep_close(java25_filter& f);
inline bool java25_filter_pass_body_token(java25_filter& f, int32_t kind,
                                          const token_value& value) {
  switch (kind) {
    case ID_TK:
      f.main_pending = value.id_text[0] == 'm' && java_id_is(value.id_text, "main");
      if (f.main_pending) java25_filter_keep_main_pending(f);
      break;
    case OCB_TK:
      ++f.brace_depth;
      break;
    case CCB_TK:
      java25_filter_keep_close(f);
      break;
    default:
      return false;
  }
  f.previous = kind;
  return true;
}

// Where the name of the type whose header was read last begins, when the
// filter keeps places.
java_token_place java25_filter_type_name_place(const java25_filter& f);
// Where the token handed on last begins (for --warn-stops), when the
// filter keeps places; else line 1, column 0, at the end once the end of
// input was handed on.
java_token_place java25_filter_last_place(const java25_filter& f);
// With keep_places, the depth of the braces handed on before the token
// handed on last when that is a "{" (a type's header is reduced before or
// after its body's "{" is handed on), else of all; and where the "}" that
// last closed a body to `depth` begins (line 0: none).
size_t java25_filter_brace_depth(const java25_filter& f);
// A type whose header stands at `depth` begins (opens 1) or ends (-1):
// while one is open, each "}" back to that depth is placed.  Beginning
// one ends the header_pending window.
void java25_filter_watch(java25_filter& f, size_t depth, int opens);
java_token_place java25_filter_closed_at(const java25_filter& f, size_t depth);
// Where the last identifier `main` that a "(" followed begins, when the
// filter keeps places; else line 0.
java_token_place java25_filter_main_name_place(const java25_filter& f);

#endif
