// The report layer: the --list-class and --print-main output of each file,
// made from the report events (report/events.h) that the grammar actions
// emit while it is parsed.  It owns the options it reads, the per-file
// report state and the newline that ends a file's report; the run calls
// report_file_begin and report_file_end around each file's parse.
//
// The reports, as the events make them:
// - --list-class: "NAME " for every class and interface, NAME its simple
//   name after the file's package and a dot, if it has a package; a class
//   is listed once its header's name is read, an interface once its body is
//   read.  --list-filename puts "PATH: " before the file's first name.
// - --print-main: the name of the type listed most recently (not restored
//   when a nested type ends; "PACKAGE.NAME " with a package, "NAME" without)
//   for the file's first method that is void, named main, takes one String
//   or java.lang.String array and has a modifier list, when exactly two
//   `public` or `static` have been read since the last declaration with
//   modifiers ended (a class's header, a field, method or local variable
//   declaration, a constructor) or the last interface did.
// - A file whose report printed anything ends it with one newline.
#ifndef JDECLS_REPORT_REPORT_H
#define JDECLS_REPORT_REPORT_H

// Set once by the entry routine from the command line, before any file.
extern int option_print_main;
extern int option_list_class;
extern int option_list_filename;

// Starts the report of the file named `path` (kept until report_file_end),
// with an empty per-file state.
void report_file_begin(const char* path);
// Ends the file's report: the newline if it printed anything, and the
// per-file state emptied, so that each file's report depends on that file
// alone.
void report_file_end();

#endif
