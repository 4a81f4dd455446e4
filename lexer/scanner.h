// The scanner as the driver and the parser see it.
#ifndef JDECLS_LEXER_SCANNER_H
#define JDECLS_LEXER_SCANNER_H

#include <cstddef>

#include "lexer/tokens.h"

// Creates the run's one scan context and makes it current.
void java_new_scan_context();
// Resets the current context for the file now open in input_stream.
void java_start_file();
// Returns the next token's code (0 at end of input, or at a character that
// can start no token) and fills *value for ID_TK and for a keyword.
int java_lex(token_value* value);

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

#endif
