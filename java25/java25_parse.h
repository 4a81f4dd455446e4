// Level 25: the engine over the Java 25 grammar's tables, reading the
// scanner through the level-25 token filter.
#ifndef JDECLS_JAVA25_JAVA25_PARSE_H
#define JDECLS_JAVA25_JAVA25_PARSE_H

#include <cstddef>

#include "engine/level.h"

extern const language_level java25_level;

// The type --print-main names at level 25 (java25_main_rule.cpp).
extern const main_rule java25_main_rule;

// During the level-25 parse, while a type's header is reported: where the
// type's name begins, when the places are kept (--warn-stops, or a report
// that wants where the parse stopped).
java_token_place parse25_type_name_place();

// During the level-25 parse, when the filter keeps places: the depth of
// the braces a type's header stands at (its body's "{" not counted if it
// is handed on already), to which its body's "}" brings them back, and
// where the "}" that last brought them back to `depth` begins.
size_t parse25_brace_depth();
java_token_place parse25_closed_at(size_t depth);
// A type whose header stands at `depth` begins (opens 1) or ends (-1), so
// that the "}" back to that depth are placed while it is open.
void parse25_watch_closes(size_t depth, int opens);

java_token_place parse25_main_name_place();

#endif
