#include "base/settings.h"

int option_warn_stops;
int option_level_25;
constinit thread_local const char* input_path;
