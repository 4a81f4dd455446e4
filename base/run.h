// The run: the state one worker keeps of the file it reads, and from file
// to file, in one object per worker.  Each module of the floor keeps its
// own part, a plain record of its header; the thread's `run` points to the
// worker's object.  The main thread starts with one of its own; a worker
// thread points `run` at its own object before it reads anything.
#ifndef JDECLS_BASE_RUN_H
#define JDECLS_BASE_RUN_H

#include "base/diagnostics.h"
#include "base/input.h"
#include "base/memory.h"
#include "base/output.h"

struct base_run {
  diagnostics_part diagnostics;
  input_part input;
  memory_part memory;
  output_part output;
};

extern constinit thread_local base_run* run;

#endif
