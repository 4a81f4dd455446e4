// libFuzzer target: arbitrary bytes through the scanner, the parser and the
// reports, once with the class list and once with the main class, as the
// driver runs a file.
//
// After each run, as after each file of the tool, the pool and the kept
// blocks are taken back for the next one.
#include <cstddef>
#include <cstdint>

#include "driver/input.h"
#include "driver/memory.h"
#include "driver/output.h"
#include "driver/run_file.h"
#include "driver/settings.h"
#include "report/report.h"

namespace {

bool set_up() {
  output_open("/dev/null");
  begin_file_runs();
  return true;
}

void run_one_file(const uint8_t* data, size_t size) {
  input_load(data, size);
  input_path = "fuzz.java";
  run_open_file();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = set_up();
  (void)ready;
  option_list_class = 1;
  option_list_filename = 1;
  option_print_main = 0;
  run_one_file(data, size);
  option_list_class = 0;
  option_print_main = 1;
  run_one_file(data, size);
  input_close();
  return 0;
}
