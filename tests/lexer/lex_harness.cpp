#include "lex_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/input.h"
#include "base/input_seam.h"
#include "base/memory.h"
#include "lexer/char_input.h"
#include "lexer/line_records.h"
#include "lexer/scanner.h"
#include "tools/token_dump.h"
#include "tools/token_names.h"

namespace {

std::string join_lines(const std::string& text) {
  std::string joined;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (!joined.empty()) joined += " | ";
    joined.append(text, start, end - start);
    start = end + 1;
  }
  return joined;
}

// Everything the token dump and its complaint hook write while it is open.
struct captured_stream {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  captured_stream() { token_dump_complaints_to(stream); }
  std::string finish() {
    fclose(stream);
    token_dump_complaints_to(stdout);
    std::string text(buffer, size);
    free(buffer);
    return join_lines(text);
  }
};

}  // namespace

size_t load_step;

void load_input(const std::string& bytes) {
  static bool set_up = false;
  if (!set_up) {
    static lexer_run test_run = {};
    run = &test_run;
    scratch_pool_init();
    java_new_scan_context();
    set_up = true;
  }
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (load_step != 0)
    input_load_in_steps(data, bytes.size(), load_step);
  else
    input_load(data, bytes.size());
  java_start_file();
}

std::string dump_tokens(const std::string& bytes) {
  load_input(bytes);
  captured_stream out;
  token_dump_file(out.stream, java11_token_name);
  return out.finish();
}

void run_dump_cases(const std::vector<dump_case>& cases) {
  for (const dump_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dump_tokens(c.input), c.dump);
  }
}

std::string render_chars(const std::string& bytes, std::string* complaints) {
  load_input(bytes);
  captured_stream out;
  std::string text;
  for (;;) {
    uint16_t ch = java_next_unicode();
    scan_line* line = java_ctx()->active_line;
    int index = line->next_index - 1;
    if (!text.empty()) text += ' ';
    // A line begins at index 0 of a record, or after an LF in a plain
    // record, which may hold several lines.
    if (index == 0 || java_line_char(line, index - 1) == 0x0A) text += '^';
    char shown[16];
    if (ch == 0x0A)
      snprintf(shown, sizeof shown, "LF");
    else if (ch == EOF_CHAR)
      snprintf(shown, sizeof shown, "EOF");
    else if (ch == BAD_CHAR)
      snprintf(shown, sizeof shown, "BAD");
    else if (ch > 0x20 && ch < 0x7F)
      snprintf(shown, sizeof shown, "%c", ch);
    else
      snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(ch));
    text += shown;
    if (java_line_escaped(line, index)) text += '*';
    // The column reached by the character: the one before it plus its
    // width (after an LF, the next line's column 0 would be asked for).
    text += ':' + std::to_string(java_column_after(java_column_at(line, index), ch,
                                                   java_line_escaped(line, index)));
    // U+FFFF inside the file reads as EOF_CHAR too; only the real end stops.
    if (ch == EOF_CHAR && input_tell() == run->input.file.size &&
        java_ctx()->held_char == 0)
      break;
  }
  std::string said = out.finish();
  if (complaints != nullptr) *complaints = said;
  return text;
}
