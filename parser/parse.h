// The table-driven parser.
#ifndef JDECLS_PARSER_PARSE_H
#define JDECLS_PARSER_PARSE_H

// Parses one compilation unit from the current scan context, running the
// grammar actions as rules are reduced.  Returns 0 when the input was
// accepted, 1 after a syntax error it could not recover from, 2 when the
// parser stacks reached their limit.  Once java_lex has reported the end of
// input it is not called again during the call.
int parse_source();

// The syntax error hook: "parse error" or "parser stack overflow".  The tool
// links a version that does nothing; tests link one that records.
void syntax_complaint(const char* message);

#endif
