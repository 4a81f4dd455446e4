// The token dump: one line per token of the file open in input_stream, for
// developers and tests.  Linking it also links its complaint hook, which
// writes each complaint as a line "! <text>" at the moment it is made.
#ifndef JDECLS_LEXER_TOKEN_DUMP_H
#define JDECLS_LEXER_TOKEN_DUMP_H

#include <cstdio>

// Where the dump and the complaint hook write.
extern FILE* token_dump_stream;

// Calls java_lex until it returns 0 and writes, per token, its name (plus
// " <text>" for ID_TK and the contextual keywords of level 25, and
// " <code>" for MODIFIER_TK), then "$" for the end.
// The scan context must be reset for the file already (java_start_file).
void token_dump_file(FILE* out);

#endif
