// The tool's lexical complaint hook: lexical errors are neither printed nor
// counted.  Alone in this file so that the token dump and the tests link a
// recording hook in its place.
#include "lexer/char_input.h"

void java_lex_complain(const char*, int) {}
