// Level 1.1: the engine over the 1.1 grammar's tables, reading the
// scanner's tokens.
#ifndef JDECLS_JAVA11_JAVA11_PARSE_H
#define JDECLS_JAVA11_JAVA11_PARSE_H

#include "engine/level.h"

extern const language_level java11_level;

// The level's parse of the current scan context, keeping places when the
// report wants them (java11_level.parse, as the tool calls it).
int java11_parse();

// The type --print-main names at level 1.1 (java11_main_rule.cpp).
extern const main_rule java11_main_rule;

#endif
