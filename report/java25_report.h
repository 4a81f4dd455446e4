// The reports of level 25, which the report layer (report/report.h) hands
// the events to when --source selects level 25: --list-class lists every
// named type, classes, enums and records at their header and interfaces
// and annotation interfaces after their body, with the implicit class of a
// compact source file where its first top-level field or method begins;
// --print-main names the type that declares the first method the Java
// launcher can run, decided at the file's end, when every constructor of
// every type is known.
#ifndef JDECLS_REPORT_JAVA25_REPORT_H
#define JDECLS_REPORT_JAVA25_REPORT_H

#include "report/events.h"

// Around the events of the file named `path`; the end writes what is still
// to write and says whether the file's report printed anything (the
// newline is the report layer's).
void java25_report_file_begin(const char* path);
bool java25_report_file_end();

// The events of report/events.h, at level 25.
void java25_report_package(const char* name);
void java25_report_type_begin(const type_event& type);
void java25_report_type_end(const type_event& type);
void java25_report_method(const method_event& method);
void java25_report_constructor(const constructor_event& constructor);
void java25_report_anonymous_begin();
void java25_report_anonymous_end();
void java25_report_top_level_member();

#endif
