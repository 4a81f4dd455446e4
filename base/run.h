// The run: the state one worker keeps of the file it reads, and from file
// to file, in one object per worker.  Each module of the floor keeps its
// own part, a plain record of its header; the thread's `run` points to the
// worker's object.  The floors above make theirs from this one (the
// lexer's lexer_run), each part at a fixed place from `run`, so that the
// scanner reaches its context, the pools and the input by one pointer; the
// driver assembles the whole record.  Every thread starts with the base
// floor's object of the main thread; one that reads files points `run` at
// its own whole record before it reads anything.
#ifndef JDECLS_BASE_RUN_H
#define JDECLS_BASE_RUN_H

#include "base/diagnostics.h"
#include "base/input_part.h"
#include "base/memory_part.h"
#include "base/output.h"

struct base_run {
  diagnostics_part diagnostics;
  input_part input;
  memory_part memory;
  output_part output;
};

extern constinit thread_local base_run* run;

#endif
