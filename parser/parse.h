// The table-driven parser.
#ifndef JDECLS_PARSER_PARSE_H
#define JDECLS_PARSER_PARSE_H

#include "lexer/scanner.h"
#include "report/decls.h"

// Parses one compilation unit from the current scan context, running the
// grammar actions as rules are reduced.  Returns 0 when the input was
// accepted, 1 after a syntax error it could not recover from, 2 when the
// parser stacks reached their limit.  Once java_lex has reported the end of
// input it is not called again during the call.
int parse_source();


// A language level, chosen once for the run: what the scanner reads, the
// parse, and what the report is told of it (its name, its main rule).
// At level 25 the parse reads the scanner through the level-25 token
// filter.  keep_places: the run wants where the parse stopped and where type names
// stand (--warn-stops, or a report that wants places).
struct language_level {
  const char* name;
  java_level scan_level;
  int (*parse)(bool keep_places);
  const main_rule* main;
};
extern const language_level java11_level;
extern const language_level java25_level;

// The main rules of the two levels (parser/main_rules.cpp).
extern const main_rule java11_main_rule;
extern const main_rule java25_main_rule;

// Where the token the parser last read begins: the scanner's last token at
// level 1.1; at level 25, whose filter reads ahead, the last one it handed
// on after its parse (for --warn-stops).
java_token_place parse_stop_place();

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

// The syntax error hook: "parse error" or "parser stack overflow".  The tool
// links a version that does nothing; tests link one that records.
void syntax_complaint(const char* message);

#endif
