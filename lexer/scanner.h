// The scanner as the driver and the parser see it.
#ifndef JDECLS_LEXER_SCANNER_H
#define JDECLS_LEXER_SCANNER_H

#include <cstddef>
#include <cstdint>

#include "lexer/tokens.h"

// The language levels the scanner reads.  At JAVA_LEVEL_1_1 (the default)
// it returns the terminals of JAVA_TOKEN_LIST only; at JAVA_LEVEL_25 also
// the kinds of JAVA25_TOKEN_LIST, text blocks, binary literals, underscores
// in numbers, hexadecimal floating-point literals and the identifiers of
// Unicode 16.0.
enum java_level : uint8_t { JAVA_LEVEL_1_1, JAVA_LEVEL_25 };

// Sets the level of the run: before any worker starts; each file takes it
// as it starts (java_start_file).
void java_set_level(java_level level);

// Clears the scan context of the worker's run, which is a lexer_run
// (lexer/char_input.h), for its first file.
void java_new_scan_context();
// Resets the scan context for the file now open in input.file, at the
// level java_set_level chose.
void java_start_file();
// Returns the next token's code (0 at end of input, or at a character that
// can start no token) and fills *value for ID_TK and for a keyword (id_text
// for the contextual keywords of level 25).  In the tool its one caller is
// the 1.1 parse loop (java11/java11_parse.cpp), which inlines it whole.
int java_lex(token_value* value);
// The same, for the level-25 token filter: java_lex25 where it hands the
// token on at once, java_lex_ahead where it reads ahead, java_lex_order
// where it hands it on at once in the class-order parse; java_lex_placed
// for the 1.1 parse that keeps places.  Each entry has one caller, which
// takes its own copy of the scanner's loop into its own (the 1.1 engine's
// loop takes java_lex's).
int java_lex25(token_value* value);
int java_lex_ahead(token_value* value);
int java_lex_order(token_value* value);
int java_lex_placed(token_value* value);
// The level-25 entries (java_lex25, java_lex_ahead, java_lex_order) hand
// out the id_text of an identifier of a plain line as where it starts in
// the current file, not ended: until that file ends, java_id_text gives
// its kept, zero-ended text and java_id_is compares it with `word`.  Any
// other id_text (a built one, or a static text) they take as it is.
char* java_id_text(char* id_text);
bool java_id_is(const char* id_text, const char* word);

// Where the token that java_lex returned last begins in the current file:
// its line, from 1, and its display column, from 0.  at_end is 1 when that
// token was the end of the input itself, 0 for any other token, a
// character that can start no token (returned as 0) included.
struct java_token_place {
  size_t line;
  long column;
  int at_end;
};
java_token_place java_last_token_place();

// What java_token_place_of turns into the place of the token java_lex
// returned last, later in the same file, after the scanner has moved on.
// In a plain line it is the token's record and index and the line count
// of the filling, taken in a few stores; anywhere else (a decoded line, a
// token carried over a line's end, the end of input) the place itself,
// worked out at once.
struct java_token_mark {
  size_t lines;    // placed: the line; else the lines ended, less the LF
                   // bytes before the record's end (modulo 2^64)
  int64_t column;  // placed: the column; else the record's offset in the file
  int32_t index;   // JAVA_MARK_PLACED, or the token's index in its record
  int32_t at_end;
};
constexpr int32_t JAVA_MARK_PLACED = -1;
inline java_token_mark java_placed_mark(java_token_place place) {
  return {place.line, place.column, JAVA_MARK_PLACED, place.at_end};
}
java_token_mark java_last_token_mark();
// The place of a mark taken in the current file.  Answers in the order of
// the marks cost the bytes between them.
java_token_place java_plain_token_place(const java_token_mark& mark);
inline java_token_place java_token_place_of(const java_token_mark& mark) {
  if (mark.index == JAVA_MARK_PLACED) return {mark.lines, mark.column, mark.at_end};
  return java_plain_token_place(mark);
}

// Whether the token java_lex returned last in the current file was a
// character that can start no token.
bool java_stopped_at_invalid_character();

#endif
