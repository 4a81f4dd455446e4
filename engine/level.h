// A language level, as the driver chooses it once for the run: what the
// scanner reads, the parse, where a parse stopped, and what the report is
// told of it (its name, its main rule).  Each level's wing defines one
// (java11/java11_parse.h, java25/java25_parse.h); only the driver knows
// both.
#ifndef JDECLS_ENGINE_LEVEL_H
#define JDECLS_ENGINE_LEVEL_H

#include "lexer/scanner.h"
#include "report/decls.h"

// parse: parses one compilation unit from the current scan context,
// running the grammar actions as rules are reduced; returns 0 when the
// input was accepted, 1 after a syntax error it could not recover from, 2
// when the parser stacks reached their limit.  Once java_lex has reported
// the end of input it is not called again during the call.  keep_places:
// the run wants where the parse stopped and where type names stand
// (--warn-stops, or a report that wants places).
// stop_place: after the parse, where the token it last read begins (for
// --warn-stops).
struct language_level {
  const char* name;
  java_level scan_level;
  int (*parse)(bool keep_places);
  java_token_place (*stop_place)();
  const main_rule* main;
};

// The syntax error hook: "parse error" or "parser stack overflow".  The tool
// links a version that does nothing; tests link one that records.
void syntax_complaint(const char* message);

#endif
