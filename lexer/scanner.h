// The scanner as the driver and the parser see it.
#ifndef JDECLS_LEXER_SCANNER_H
#define JDECLS_LEXER_SCANNER_H

#include "lexer/tokens.h"

// Creates the run's one scan context and makes it current.
void java_new_scan_context();
// Resets the current context for the file now open in input_stream.
void java_start_file();
// Returns the next token's code (0 at end of input, or at a character that
// can start no token) and fills *value for ID_TK and MODIFIER_TK.
int java_lex(token_value* value);

#endif
