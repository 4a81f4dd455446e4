// The report options (report.h), set once by the entry routine.
#include "report/report.h"

int option_print_main;
int option_list_class;
int option_list_class_files;
int option_list_filename;
report_format option_format;
