/*
 * Defines two options shared by all threads and one path per thread, all starting zero or null.
 */
#include "driver/settings.h"

int option_warn_stops;
int option_level_25;
thread_local const char* input_path;
