// The 1.1 wing's part of the run (base/run.h): what the 1.1 parse and its
// actions keep of the file they read, and from file to file, made by the
// run's first use of the level and kept (a worker stays until the process
// ends), reached through the parse's part of the run.
#ifndef JDECLS_JAVA11_JAVA11_RUN_H
#define JDECLS_JAVA11_JAVA11_RUN_H

#include <cstddef>

#include "base/memory.h"
#include "engine/engine.h"
#include "engine/parser_run.h"
#include "grammars/java11_grammar.h"
#include "lexer/scanner.h"
#include "report/events.h"

// java11_parse.cpp: where the last identifier `main` that a "("
// followed begins, and the identifier read last when it is `main`: kept by
// a parse that keeps places.
struct main_name {
  java_token_place found;
  java_token_place pending_place;
  bool pending;
};

// java11_actions.cpp.  The types whose bodies are open, in a parse that
// keeps places, with the brace depth their headers stand at and the place
// of the "}" that last brought the depth back to it.
struct open_body {
  const type_event* type;
  size_t depth;
  source_place end;
};
// A text grown where it lies, and its block.
struct growing_text {
  char* text;  // none: the slot is free
  size_t length;
  char* block;      // the first byte of its block
  char* block_end;  // one past the last
};
struct java11_actions_part {
  // Bracket pairs after the name in the variable_declarator_id reduced last.
  int declarator_dims;
  record_array<open_body> open_bodies;
  size_t brace_depth;  // of the braces read
  growing_text growing[2];  // [0] is the one grown last
};

struct java11_part {
  java11_actions_part actions;
  main_name main_name_seen;
  // The parse's chain cache, warm from file to file (its stacks are the
  // parse's own).
  chain_cache<java11_grammar::table_set> cache;
};

// Makes the run's part if it has none yet: each 1.1 parse does so first
// (java11_parse.cpp), as must whatever runs the actions without one.
void java11_make_part();
// The run's part, once made.
inline java11_part& java11_of_run() { return *parser_of_run()->java11; }

#endif
