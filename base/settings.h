// The run's variables: set by the entry routine from the command line and
// read by the reports.
#ifndef JDECLS_BASE_SETTINGS_H
#define JDECLS_BASE_SETTINGS_H

extern int option_warn_stops;

#endif
