// The per-file report state of the grammar actions.
#ifndef JDECLS_PARSER_REPORT_H
#define JDECLS_PARSER_REPORT_H

// Empties the per-file report state (the package, the most recently
// reported type, whether anything was printed) after each file.
void clear_file_report();

#endif
