// jdecls-tokens [--source LEVEL] FILE...: the tokens of each file as the
// tool's scanner sees them at LEVEL (1.1, the default, or 25), with its
// lexical complaints in place.  Files are opened and the scanner set up by
// the tool's own steps (driver/run_file.h).
#include <cstdio>
#include <cstring>

#include "base/diagnostics.h"
#include "driver/run_file.h"
#include "lexer/lexer_run.h"
#include "lexer/scanner.h"
#include "tools/token_dump.h"
#include "tools/token_names.h"

static int dump_tokens() {
  token_dump_file(stdout, java11_token_name);
  return 0;
}

// The level named by `text`: "1.1" or "25".
static java_level level_named(const char* text) {
  if (strcmp(text, "1.1") == 0) return JAVA_LEVEL_1_1;
  if (strcmp(text, "25") == 0) return JAVA_LEVEL_25;
  report_fatal("Unsupported source level `%s' (give 1.1 or 25)", text);
}

int main(int argc, char** argv) {
  static lexer_run tokens_run = {};
  run = &tokens_run;
  if (argc > 0 && argv[0] != nullptr) program_name = argv[0];
  int first = 1;
  java_level level = JAVA_LEVEL_1_1;
  if (first < argc && strncmp(argv[first], "--source=", 9) == 0) {
    level = level_named(argv[first] + 9);
    ++first;
  } else if (first + 1 < argc && strcmp(argv[first], "--source") == 0) {
    level = level_named(argv[first + 1]);
    first += 2;
  }
  java_set_level(level);
  begin_file_runs();
  for (int i = first; i < argc; ++i) run_file(argv[i], dump_tokens);
  if (fflush(stdout) != 0 || ferror(stdout))
    report_fatal("Can't write standard output");
  return 0;
}
