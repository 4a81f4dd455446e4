// The table-driven parser.
#ifndef JDECLS_PARSER_PARSE_H
#define JDECLS_PARSER_PARSE_H

#include "lexer/scanner.h"

// Parses one compilation unit from the current scan context, running the
// grammar actions as rules are reduced.  Returns 0 when the input was
// accepted, 1 after a syntax error it could not recover from, 2 when the
// parser stacks reached their limit.  Once java_lex has reported the end of
// input it is not called again during the call.
int parse_source();

// The same at level 25: the Java 25 grammar, reading the scanner through
// the level-25 token filter and reporting through the level-25 reports.
int parse_source25();

// Where the token the parser last read begins: the scanner's last token at
// level 1.1; at level 25, whose filter reads ahead, the last one it handed
// on after parse_source25 (for --warn-stops).
java_token_place parse_stop_place();

// During parse_source25, while a type's header is reported: where the
// type's name begins, when the places are kept (--warn-stops, or a report
// that wants where the parse stopped).
java_token_place parse25_type_name_place();

// The syntax error hook: "parse error" or "parser stack overflow".  The tool
// links a version that does nothing; tests link one that records.
void syntax_complaint(const char* message);

#endif
