// Stand-ins until the scanner lands.
#include "lexer/scanner.h"

void java_new_scan_context() {}
void java_start_file() {}
int java_lex(token_value*) { return 0; }
