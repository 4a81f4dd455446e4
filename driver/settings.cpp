#include "driver/settings.h"

int option_warn_stops;
thread_local const char* input_path;
