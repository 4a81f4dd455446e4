// The syntax errors a parse recovered from, as its token source is told of
// them (engine/engine.h): each is the place of the token at which the error
// was found and that of the token at which the parse went on.  A parse that
// finds an error and goes on nowhere has stopped there, and keeps no
// recovery for it.
#ifndef JDECLS_ENGINE_RECOVERIES_H
#define JDECLS_ENGINE_RECOVERIES_H

#include <cstddef>

#include "lexer/scanner.h"

struct syntax_recovery {
  java_token_place error;
  java_token_place resumed;
};

// Empties the list; each parse starts with it.
void clear_recoveries();
// A token source's notes: an error found at `place`; the parse went on at
// `place` after the last error found (a later one replaces an earlier one:
// the parse went on for good only at the last).
void note_error_found(java_token_place place);
void note_resumed(java_token_place place);

// The recoveries of the parse that ended last on this thread, in the order
// of their errors.
size_t recovery_count();
const syntax_recovery& recovery_at(size_t index);

#endif
