// The token dump: one line per token of the file open in input.file, for
// developers and tests.  Linking it also links its complaint hook, which
// writes each complaint as a line "! <text>" at the moment it is made.
#ifndef JDECLS_TOOLS_TOKEN_DUMP_H
#define JDECLS_TOOLS_TOKEN_DUMP_H

#include <cstdio>

// Where the complaint hook writes: standard output until a dump or this
// call names another stream.  The tests read complaints through it.
void token_dump_complaints_to(FILE* out);

// How a grammar reads a raw kind: the name of its terminal (a kind the
// grammar does not read goes by its own name; none: no raw kind, printed as
// its code), and whether the dump shows the raw kind's code after it, for a
// terminal that stands for several kinds.
struct token_dump_name {
  const char* name;
  bool shows_kind;
};
using token_dump_naming = token_dump_name (*)(int raw_kind);

// Calls java_lex until it returns 0 and writes, per token, the name `naming`
// gives it (plus " <text>" for ID_TK and the contextual keywords of level
// 25, and " <code>" where the naming says), then "$" for the end.  The scan
// context must be reset for the file already (java_start_file).  The
// complaints go to `out` too, from then on.
void token_dump_file(FILE* out, token_dump_naming naming);

#endif
