// Fatal and warning reports on standard error.
//
// Every line is framed as "<program_name>: error: <message>\n" or
// "<program_name>: warning: <message>\n", and reaches standard error in one
// write, so that the lines of runs sharing it never mix inside a line.  The
// format is always a constant of ours; outside text (arguments, file names)
// travels through "%s".
#ifndef JDECLS_DRIVER_DIAGNOSTICS_H
#define JDECLS_DRIVER_DIAGNOSTICS_H

extern const char* program_name;  // argv[0], exactly as received

[[noreturn]] void report_fatal(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
void report_warning(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

#endif
