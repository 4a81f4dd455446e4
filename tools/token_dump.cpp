/*
 * Pulls tokens from the scanner until code 0 and prints each on its own line, with complaints
 * sharing the stream so that they appear among the tokens.
 */
#include "tools/token_dump.h"

#include <cstdlib>

#include "lexer/char_input.h"
#include "lexer/scanner.h"

static FILE* complaint_stream;  // none: standard output

void java_lex_complain(const char* message, int) {
  fprintf(complaint_stream != nullptr ? complaint_stream : stdout, "! %s\n",
          message);
}

void token_dump_complaints_to(FILE* out) { complaint_stream = out; }

void token_dump_file(FILE* out, token_dump_naming naming) {
  complaint_stream = out;
  token_value value{};
  for (;;) {
    int code = java_lex(&value);
    if (code == 0) break;
    token_dump_name shown = naming(code);
    if (shown.name == nullptr) {
      fprintf(out, "%d\n", code);  // not a raw kind: never returned
      continue;
    }
    fputs(shown.name, out);
    // The value is not reset between tokens, so its text is read only for these kinds.
    if (code == ID_TK || code >= RECORD_TK) {
      fprintf(out, " %s", value.id_text);  // kept until the process ends
    } else if (shown.shows_kind) {
      fprintf(out, " %d", code);
    }
    fputc('\n', out);
  }
  fputs("$\n", out);
}
