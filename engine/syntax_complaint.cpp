// Syntax errors are not reported: a file whose parse stops simply keeps what
// its report printed so far.  Kept alone in this file so that tests can link
// a recording version in its place.
#include "engine/level.h"

void syntax_complaint(const char*) {}
