/*
 * Holds one process-wide setting, shared by all threads, zero until assigned.
 */
#include "base/settings.h"

int option_warn_stops;
