// The run's variables: set by the entry routine from the command line and
// read by the reports.
#ifndef JDECLS_DRIVER_SETTINGS_H
#define JDECLS_DRIVER_SETTINGS_H

extern int option_warn_stops;
extern thread_local const char* input_path;  // the argument naming the file being read

#endif
