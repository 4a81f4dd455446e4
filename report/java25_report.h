// The reports of level 25, made from the events of report/events.h:
// --list-class lists every named type, classes, enums and records at
// their header and interfaces and annotation interfaces after their body,
// with the implicit class of a compact source file where its first
// top-level field or method begins; --print-main names the type that
// declares the first method the Java launcher can run, decided at the
// file's end, when every constructor of every type is known.
#ifndef JDECLS_REPORT_JAVA25_REPORT_H
#define JDECLS_REPORT_JAVA25_REPORT_H

// Around the events of one file (input_path names it).  The end writes
// what is still to write; the file's newline is the caller's.
void java25_report_file_begin();
void java25_report_file_end();

#endif
