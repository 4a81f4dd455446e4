// Runs the scanner over byte strings held in memory.
#ifndef JDECLS_TESTS_LEXER_LEX_HARNESS_H
#define JDECLS_TESTS_LEXER_LEX_HARNESS_H

#include <cstdint>
#include <string>
#include <vector>

// Makes `bytes` the open input file and resets the scan context for it
// (setting up the pool and the context on first use, as the driver does).
// With load_step set, the input is handed out that many bytes at a time,
// as a file read in part is; `bytes` must then outlive the scan.
void load_input(const std::string& bytes);
extern size_t load_step;

// The token dump of `bytes`, its lines joined by " | ": tokens, complaints
// ("! text") and the final "$".
std::string dump_tokens(const std::string& bytes);

// One input and its exact dump.
struct dump_case {
  const char* name;
  std::string input;
  std::string dump;
};

// Checks every case of a table, each under its name.
void run_dump_cases(const std::vector<dump_case>& cases);

// Every character of `bytes` up to the end of the input, one per word:
// the character (printable ASCII as itself, else LF, EOF, BAD or U+XXXX),
// `*` when it was escaped, `:` and the line's column after it; a `^` marks
// the first character of each line begun.  Complaints are collected.
std::string render_chars(const std::string& bytes,
                         std::string* complaints = nullptr);

#endif
