// The tokens as the Java 1.1 grammar reads them, for the token dump.
#ifndef JDECLS_TOOLS_TOKEN_NAMES_H
#define JDECLS_TOOLS_TOKEN_NAMES_H

#include "tools/token_dump.h"

// The terminal the grammar reads `raw_kind` as, or the kind's own name for
// one it does not read (those of level 25); the kind's code is shown for
// the modifiers, whose terminal stands for several kinds and whose actions
// read the kind.
token_dump_name java11_token_name(int raw_kind);

#endif
