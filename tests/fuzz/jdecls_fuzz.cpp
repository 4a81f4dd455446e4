// libFuzzer target: arbitrary bytes through the scanner, the parser and the
// reports, as the driver runs a file, in every mode that changes the code
// that runs: the class list with --list-filename and --warn-stops, the
// main class with --warn-stops and every line decoded (as the tests force
// it), and the class list alone, as an ordinary run.  The warnings are
// formatted and dropped.  The ordinary run is made twice, the second time
// with the input handed out a few bytes at a time, as a file read in part
// is; the two reports must be the same bytes (the target aborts if not).
//
// After each run, as after each file of the tool, the pool and the kept
// blocks are taken back for the next one.
//
// JDECLS_FUZZ_LEVEL=25 in the environment runs the Java 25 level (as
// --source 25) instead of 1.1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/diagnostics.h"
#include "base/input.h"
#include "base/input_seam.h"
#include "base/memory.h"
#include "base/output.h"
#include "base/run.h"
#include "driver/run_file.h"
#include "driver/run_files.h"
#include "java11/java11_parse.h"
#include "java25/java25_parse.h"
#include "lexer/scanner.h"
#include "lexer/test_seam.h"
#include "report/report.h"

namespace {

const language_level* fuzz_level = &java11_level;

bool set_up() {
  use_main_thread_run();
  const char* level = getenv("JDECLS_FUZZ_LEVEL");
  if (level != nullptr && strcmp(level, "25") == 0) {
    fuzz_level = &java25_level;
    set_run_settings({fuzz_level, {}});
  }
  use_main_thread_run();
  output_open("/dev/null");
  begin_file_runs();
  return true;
}

void drop_warning(const char*, size_t) {}

void run_one_file(const uint8_t* data, size_t size, size_t step = 0) {
  if (step != 0)
    input_load_in_steps(data, size, step);
  else
    input_load(data, size);
  run->input.file.path = "fuzz.java";
  run_open_file();
}

void write_when_held_too_long() {}

// The report of the ordinary run, held as a worker holds it; none when it
// outgrew the hold and went to the output.
struct held_report {
  char* bytes = nullptr;
  size_t capacity = 0, size = 0;
};

void run_held(const uint8_t* data, size_t size, size_t step,
              held_report* report) {
  output_write_buffered();  // the earlier runs' lines are not this one's
  output_hold(write_when_held_too_long);
  run_one_file(data, size, step);
  output_release_copy(&report->bytes, &report->capacity, &report->size);
  output_take_turn();  // the runs after it are written as they go
}

// The ways each input is run, each setting the options that change the code
// that runs; one is run twice, whole and in steps, its reports compared.
struct run_way {
  int list_class, list_filename, print_main, warn_stops, decode_all;
  report_format format;
  bool also_in_steps;
};
constexpr run_way ways[] = {
    {1, 1, 0, 1, 0, report_format::lines, false},
    {0, 1, 1, 1, 1, report_format::lines, false},
    {1, 0, 0, 0, 0, report_format::lines, true},
    {1, 0, 0, 0, 1, report_format::json, false},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = set_up();
  (void)ready;
  run->diagnostics.warning_line_handler = drop_warning;
  for (const run_way& way : ways) {
    set_run_settings({fuzz_level,
                      {way.format, way.print_main != 0, way.list_class != 0,
                       false, way.list_filename != 0, way.warn_stops != 0}});
    test_seam_decode_all_lines = way.decode_all;
    if (!way.also_in_steps) {
      run_one_file(data, size);
      continue;
    }
    static held_report whole, in_steps;
    run_held(data, size, 0, &whole);
    run_held(data, size, 1 + size % 7, &in_steps);
    if (whole.size != in_steps.size ||
        (whole.size != 0 &&
         memcmp(whole.bytes, in_steps.bytes, whole.size) != 0))
      abort();
  }
  test_seam_decode_all_lines = 0;
  input_close();
  return 0;
}
