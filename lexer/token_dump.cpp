#include "lexer/token_dump.h"

#include <cstdlib>

#include "lexer/char_input.h"
#include "lexer/scanner.h"

FILE* token_dump_stream = stdout;

void java_lex_complain(const char* message, int) {
  fprintf(token_dump_stream, "! %s\n", message);
}

void token_dump_file(FILE* out, token_dump_naming naming) {
  token_dump_stream = out;
  token_value value{};
  for (;;) {
    int code = java_lex(&value);
    if (code == 0) break;
    if (code > LAST_TERMINAL_CODE && code <= LAST_RAW_KIND_CODE) {
      // A kind of level 25 only, which the 1.1 grammar does not read.
      fputs(java25_kind_names[code - FIRST_LEVEL25_CODE], out);
      if (code >= RECORD_TK) fprintf(out, " %s", value.id_text);
      fputc('\n', out);
      continue;
    }
    token_dump_name shown = naming(code);
    if (shown.name == nullptr) {
      fprintf(out, "%d\n", code);  // read by no terminal: never returned
      continue;
    }
    fputs(shown.name, out);
    if (code == ID_TK) {
      fprintf(out, " %s", value.id_text);  // kept until the process ends
    } else if (shown.shows_kind) {
      fprintf(out, " %d", code);
    }
    fputc('\n', out);
  }
  fputs("$\n", out);
}
