// The record of --format=json: one line of JSON for each file read,
//
//   {"path":PATH,"level":"1.1"|"25","package":NAME|null,"types":[TYPE...],
//    "main":NAME|null,"stopped":null|{"line":N,"column":N,"reason":R}}
//
// with PATH as json_append_path writes it (report/json_text.h), and each
// TYPE {"kind":K,"name":N,"canonical":C|null,"binary":B|null,"line":N,
// "column":N}.  The level's report (report.cpp, java25_report.cpp) makes it: it tells
// this module what it learns from the events, in their order, between
// json_file_begin and json_file_end, and decides which types it reports
// and what its main answer is; this module adds the names that follow
// from where the types nest, and writes the line at the end.
//
// - types: those the level reports, in the order their names stand.
// - canonical: the package, the names of the enclosing types and the
//   type's own, joined by dots; binary: the same with a "$" before each
//   member type's name.  Both are null for a local type, a type declared
//   in an anonymous class and every type inside one of those, whose binary
//   names hold the numbers a compiler gives its local classes.
// - line and column of the name, and of the token the parse stopped at:
//   from 1; a tab moves the column to the next multiple of 8 plus one, a
//   \uXXXX escape takes 6.
#ifndef JDECLS_REPORT_JSON_REPORT_H
#define JDECLS_REPORT_JSON_REPORT_H

#include "report/events.h"
#include "report/report.h"

// Starts the record of the file named `path` at `level` ("1.1" or "25");
// both are kept until json_file_end.
void json_file_begin(const char* path, const char* level);
// Writes the record's line and empties the record.
void json_file_end();

void json_package(const char* name);
// A type's name is read; called from report_type_begin, with its place.
// A type that is `reported` now is part of the record; any
// other becomes part of it at its end, and not when it never ends.
void json_type_begin(const type_event& type, bool reported);
void json_type_end(const type_event& type);
void json_anonymous_begin();
void json_anonymous_end();
// The implicit class of a compact source file begins, named `name` (kept
// until the file's end).  It is reported with no place (its name stands
// nowhere), and the file's top-level types become its members.
void json_implicit_class(const char* name);
// The main answer: the type named `name`, with `package` before it (none:
// nothing before it).  Both texts stay valid until the file's end.
void json_main(const char* package, const char* name);
void json_stop(const parse_stop& stop);

#endif
