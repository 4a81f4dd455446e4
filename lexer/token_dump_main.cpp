// jdecls-tokens FILE...: the tokens of each file as the tool's scanner
// sees them, with its lexical complaints in place.  Files are opened and
// the scanner set up by the tool's own steps (driver/run_file.h).
#include <cstdio>

#include "driver/diagnostics.h"
#include "driver/run_file.h"
#include "lexer/token_dump.h"
#include "parser/token_names.h"

static int dump_tokens() {
  token_dump_file(stdout, java11_token_name);
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 0 && argv[0] != nullptr) program_name = argv[0];
  begin_file_runs();
  for (int i = 1; i < argc; ++i) run_file(argv[i], dump_tokens);
  if (fflush(stdout) != 0 || ferror(stdout))
    report_fatal("Can't write standard output");
  return 0;
}
