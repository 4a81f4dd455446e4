#include "lexer/token_dump.h"

#include <cstdlib>

#include "lexer/char_input.h"
#include "lexer/scanner.h"

FILE* token_dump_stream = stdout;

void java_lex_complain(const char* message, int) {
  fprintf(token_dump_stream, "! %s\n", message);
}

void token_dump_file(FILE* out) {
  token_dump_stream = out;
  token_value value{};
  for (;;) {
    int code = java_lex(&value);
    if (code == 0) break;
    if (code < FIRST_TERMINAL_CODE || code > LAST_RAW_KIND_CODE) {
      fprintf(out, "%d\n", code);  // not a raw kind: never returned
      continue;
    }
    fputs(code <= LAST_TERMINAL_CODE
              ? java_terminal_names[code - FIRST_TERMINAL_CODE]
              : java25_kind_names[code - FIRST_LEVEL25_CODE],
          out);
    if (code == ID_TK || code >= RECORD_TK) {
      fprintf(out, " %s", value.id_text);  // kept until the process ends
    } else if (code == MODIFIER_TK) {
      fprintf(out, " %d", static_cast<int>(value.modifier_code));
    }
    fputc('\n', out);
  }
  fputs("$\n", out);
}
