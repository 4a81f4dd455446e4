#include "base/input_seam.h"

#include <cstring>

#include "base/input.h"
#include "base/run.h"

static bool read_staged_step(size_t) {
  input_file& in = input_stream;
  size_t target = in.size + run->input.staged_step;
  if (target > in.whole_size) target = in.whole_size;
  memcpy(in.bytes + in.size, run->input.staged_bytes + in.size, target - in.size);
  in.size = target;
  memset(in.bytes + in.size, 0, INPUT_TAIL);
  return true;
}

void input_load(const unsigned char* data, size_t size) {
  if (input_stream.partial) input_end_partial();
  input_reserve(size + INPUT_TAIL, 0);
  if (size != 0) memcpy(input_stream.bytes, data, size);
  memset(input_stream.bytes + size, 0, INPUT_TAIL);
  input_stream.size = input_stream.whole_size = size;
  input_stream.pos = 0;
}

void input_load_in_steps(const unsigned char* data, size_t size, size_t step) {
  input_reserve(size + INPUT_TAIL, 0);
  input_load(data, size < step ? size : step);
  if (size <= step) return;
  input_stream.whole_size = size;
  input_stream.partial = true;
  run->input.staged_bytes = data;
  run->input.staged_step = step;
  run->input.seam_read_part = read_staged_step;
}
