#include "driver/settings.h"

int option_print_main;
int option_list_class;
int option_list_filename;
int option_warn_stops;
int option_level_25;
thread_local const char* input_path;
