// The report options (report.h), alone in this file: both reports read
// them, and the level-1.1 report calls the level-25 one, so that neither
// file refers back to the other.
#include "report/report.h"

int option_print_main;
int option_list_class;
int option_list_filename;
report_format option_format;
