// Stand-ins until the parser lands.
#include "parser/parse.h"
#include "parser/report.h"

int parse_source() { return 0; }
void clear_file_report() {}
