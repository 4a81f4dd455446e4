// What the floors below the driver read of the run and of the file being
// read: set by the driver (the options from the command line, the path as
// each file begins), read by the input, the parser and the report layer.
#ifndef JDECLS_BASE_SETTINGS_H
#define JDECLS_BASE_SETTINGS_H

extern int option_warn_stops;

#endif
