// Block and documentation comment bodies.
#include "lexer/char_input.h"
#include "lexer/chars.h"
#include "lexer/scanner_parts.h"

static const char comment_unterminated[] =
    "Comment not terminated at end of input";

namespace {

// Hands out the characters of the active line up to and including the next
// `*` or EOF_CHAR, or else to the end of the line, and returns the last one:
// the same as reading them one by one.  A plain line goes on to the plain
// lines after it, up to the `*` of a `*/`.
uint16_t skip_comment_run() {
  scan_line* line = java_ctx()->active_line;
  if (line->next_index == line->length) return java_next_unicode();
  if (line->bytes != nullptr) return java_skip_plain_comment();
  int32_t i = comment_stop(line->text, line->next_index);
  line->next_index = i + 1;
  return line->text[i];
}

}  // namespace

void java_skip_comment_rest(uint16_t ch) {
  for (;;) {
    if (ch == '*') {
      uint16_t d = java_next_unicode();
      if (d == '/') return;
      if (d == '*') continue;  // a star run ends at the `/` after its last star
      if (d == EOF_CHAR) break;
    } else if (ch == EOF_CHAR) {
      break;
    }
    ch = skip_comment_run();
  }
  java_lex_complain(comment_unterminated, 0);
}

// Only a tag that is the first thing after a line break in the comment's
// opening (nothing but blanks, tabs, form feeds, stars and line breaks since
// `/**`) is read.  The tag word is discarded; what matters is where the scan
// leaves the input.
int java_scan_doc_comment(uint16_t ch) {
  int at_line_start = 0;
  int after_star = 0;
  while (ch == ' ' || ch == '\t' || ch == '\f' || ch == '*' || ch == LF_CHAR) {
    if (ch == LF_CHAR) {
      at_line_start = 1;
      after_star = 0;
    } else {
      after_star = ch == '*';
    }
    ch = java_next_unicode();
  }
  if (ch == EOF_CHAR) java_lex_complain(comment_unterminated, 0);
  if (after_star && ch == '/') return 1;
  if (!at_line_start || ch != '@') return 0;
  // The word stops at a star too, so that `@tag*/` still closes the comment.
  for (int read = 0; read < 10;) {
    uint16_t c = java_next_unicode();
    ++read;
    if (c == EOF_CHAR) java_lex_complain(comment_unterminated, 0);
    if (c == ' ' || c == LF_CHAR || c == EOF_CHAR || c == '*') break;
  }
  java_unget_unicode();
  return 0;
}
