// jdecls-tokens FILE...: the tokens of each file as the tool's scanner
// sees them, with its lexical complaints in place.  Files are opened and
// the scanner set up exactly as the tool does it.
#include <cstdio>
#include <cstdlib>

#include "driver/diagnostics.h"
#include "driver/memory.h"
#include "driver/settings.h"
#include "lexer/scanner.h"
#include "lexer/token_dump.h"

int main(int argc, char** argv) {
  if (argc > 0 && argv[0] != nullptr) program_name = argv[0];
  scratch_pool_init();
  java_new_scan_context();
  for (int i = 1; i < argc; ++i) {
    const char* path = argv[i];
    input_path = path;
    if (!input_open(path)) report_fatal("File not found `%s'", path);
    java_start_file();
    token_dump_file(stdout);
    input_close();
  }
  if (fflush(stdout) != 0 || ferror(stdout))
    report_fatal("Can't write standard output");
  return 0;
}
