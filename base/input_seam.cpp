/*
 * Copies bytes from memory into the run's input buffer, whole or as a first step that
 * input_read_more then extends through the hook set here.
 */
#include "base/input_seam.h"

#include <cstring>

#include "base/input.h"
#include "base/run.h"

static bool read_staged_step(size_t) {
  input_file& in = run->input.file;
  size_t target = in.size + run->input.staged_step;
  // The last step is cut to what is left: 10 bytes in steps of 4 give sizes 4, 8, 10.
  if (target > in.whole_size) target = in.whole_size;
  memcpy(in.bytes + in.size, run->input.staged_bytes + in.size, target - in.size);
  in.size = target;
  memset(in.bytes + in.size, 0, INPUT_TAIL);
  return true;
}

void input_load(const unsigned char* data, size_t size) {
  if (run->input.file.partial) input_end_partial();
  input_reserve(size + INPUT_TAIL, 0);
  if (size != 0) memcpy(run->input.file.bytes, data, size);
  memset(run->input.file.bytes + size, 0, INPUT_TAIL);
  run->input.file.size = run->input.file.whole_size = size;
  run->input.file.pos = 0;
}

void input_load_in_steps(const unsigned char* data, size_t size, size_t step) {
  // Room for the whole input comes first, as read_staged_step appends without reserving any.
  input_reserve(size + INPUT_TAIL, 0);
  input_load(data, size < step ? size : step);
  if (size <= step) return;
  run->input.file.whole_size = size;
  run->input.file.partial = true;
  run->input.staged_bytes = data;
  run->input.staged_step = step;
  run->input.seam_read_part = read_staged_step;
}
