// The run's variables: set by the entry routine from the command line and
// read by the reports.
#ifndef JDECLS_BASE_SETTINGS_H
#define JDECLS_BASE_SETTINGS_H

extern int option_warn_stops;
// 1 when --source selects the Java 25 language, 0 for Java 1.1.
extern int option_level_25;
extern constinit thread_local const char* input_path;  // the argument naming the file being read

#endif
