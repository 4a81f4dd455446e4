// The record of --format=json: one line of JSON for each file read,
//
//   {"format":1,"path":PATH,"level":"1.1"|"25","package":NAME|null,
//    "types":[TYPE...],"class_files":[FILE...],"may_add_synthetic":[FILE...],
//    "main":NAME|null,"mains":[MAIN...],
//    "stopped":null|{"line":N,"column":N,"reason":R},
//    "recovered":[RECOVERY...]}
//
// with PATH as json_append_path writes it (report/json_text.h), each TYPE
// {"kind":K,"name":N,"canonical":C|null,"binary":B|null,"line":N,
// "column":N,"parent":I|null,"in_anonymous":BOOL,"end":PLACE|null} and
// each MAIN {"type":I|null,"name":NAME,"line":N,"column":N}, made from the
// model of the file's declarations (report/decls.h) once the file is
// parsed.  doc/jdecls-record.schema.json describes the same shape.
//
// - format: JSON_RECORD_FORMAT, raised whenever a field changes meaning
//   (not when one is added).
// - types: those the model lists, in the order their names stand.
//   Anonymous classes are no entries.
// - canonical: the package, the names of the enclosing types and the
//   type's own, joined by dots; binary: the same with a "$" before each
//   member type's name.  canonical is null for a local type, a type
//   declared in an anonymous class and every type inside one of those;
//   their binary names hold the numbers the compiler gives its local and
//   anonymous classes, as their class files' names do.
// - class_files: the line of --list-class-files as strings
//   (report/report.h), in the same order.
// - may_add_synthetic: the outermost classes, as paths without ".class",
//   that the compiler may give synthetic classes beside class_files: those
//   whose code holds a switch with a case label that is not `default` (a
//   switch on an enum gets a map holder), or an assert whose innermost
//   class is an interface (a holder of the assertion flag).  Their names
//   are the class's own with "$" and a number after all of its other
//   numbers, so that a build can expect "A$*.class" for each.
// - recovered: the syntax errors the parse went on from, in their order,
//   each {"line":N,"column":N,"resumed_line":N,"resumed_column":N}: where
//   the token the error was found at begins, and where the token begins
//   at which the parse went on.  Empty when there were none.
// - line and column of the name, of the token the parse stopped at and of
//   those of a recovery: from 1; a tab moves the column to the next
//   multiple of 8 plus one, a \uXXXX escape takes 6.  The implicit class
//   of a compact source file has none (its name stands nowhere).
// - parent: the index in types of the nearest enclosing entry; null at the
//   top level.  A type inside an anonymous class names the nearest
//   enclosing entry outside it and has in_anonymous true.  In a compact
//   source file the top-level types name the implicit class, which may
//   come after them.
// - end: {"line":N,"column":N} of the body's closing brace, counted as
//   line and column; null for the implicit class and for a body the parse
//   never saw end.
// - mains: every main method the level's rule accepts, in source order:
//   the index in types of the type it names (null when that type is no
//   entry: a body that never ended), the name main would give it, and the
//   place of the method's name.  main is the first of them the rule
//   chooses.
#ifndef JDECLS_REPORT_JSON_REPORT_H
#define JDECLS_REPORT_JSON_REPORT_H

#include "report/decls.h"
#include "report/report.h"

// The record's shape.
constexpr int JSON_RECORD_FORMAT = 1;

// Writes the record of the file the model holds, read at `level` ("1.1" or
// "25"), whose parse stopped at *stop (none: it did not stop) after the
// recoveries `recovered`.
void json_write_record(const file_decls& decls, const char* level,
                       const parse_stop* stop,
                       const record_array<parse_recovery>& recovered);

#endif
