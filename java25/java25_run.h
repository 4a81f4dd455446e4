// The level-25 wing's part of the run (base/run.h): what the level-25
// actions keep of the file they read, and from file to file; the parse's
// own records (its stacks, the filter and its tables) extend it in
// java25_parse.cpp.  Made by the run's first level-25 parse and kept (a
// worker stays until the process ends), reached through the parse's part
// of the run.
#ifndef JDECLS_JAVA25_JAVA25_RUN_H
#define JDECLS_JAVA25_JAVA25_RUN_H

#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "engine/parser_run.h"
#include "report/events.h"

// java25_actions.cpp.  The types whose bodies are open (an
// anonymous body has no entry: its events carry nothing), the package name
// being read, and the method header waiting to be told whether a body
// follows.
struct actions_state {
  record_array<type_event*> open_types;  // kept blocks (alloc_kept)
  record_array<size_t> open_depths;      // the brace depth of each header
  record_array<char> package_name;  // without its terminating zero
  method_event pending_method;
};
// The arguments of the lists being read, waiting for their call to be
// reduced (the attribution order of the class-order parse).
struct argument_record {
  int32_t list;   // the first token of the list's first argument
  int32_t token;  // the argument's first token; -1: the list's end
  int32_t entry;  // the types begun before it (at the end: before the end)
  int32_t end;    // its value's end, until the token after it is known
  bool deferred;
};
struct order_state {
  record_array<argument_record> arguments;
  record_array<type_block> blocks;
  // begun_at[k]: the tokens read when type k began, so that the types
  // begun before token t are those with begun_at[k] <= t (the cells carry
  // no count of their own).
  record_array<int32_t> begun_at;
};

struct java25_part {
  actions_state actions;
  order_state order;
};

// The run's part, once its first level-25 parse has made it.
inline java25_part& java25_of_run() { return *parser_of_run()->java25; }

#endif
