// The parser's part of the run (base/run.h): what each module of the parse
// keeps of the file it reads, and from file to file, as a record of this
// header, at a fixed place from `run` as the lexer's scan context is.  Only
// the parser's own files read these records.  Level 25's stacks, which are
// large, are made by a run's first level-25 parse and kept; a run at level
// 1.1 carries none of them (the 1.1 parse's stacks are its own).
#ifndef JDECLS_ENGINE_PARSER_RUN_H
#define JDECLS_ENGINE_PARSER_RUN_H

#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "engine/recoveries.h"
#include "lexer/lexer_run.h"
#include "lexer/scanner.h"
#include "report/events.h"

// engine/recoveries.cpp: the recoveries, then possibly one error that has
// not gone on yet (pending); the block is kept from file to file.
struct recovery_list {
  syntax_recovery* items;
  size_t count;
  size_t capacity;
  bool pending;
};

// java25/java25_actions.cpp.  The types whose bodies are open (an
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

// java11/java11_run.h: the 1.1 wing's part, made by the run's first use.
struct java11_part;
// java25/java25_parse.cpp: the stacks, the filter and its tables, made by
// the first level-25 parse.
struct java25_parse_state;

struct parser_part {
  recovery_list recoveries;
  actions_state java25_actions;
  order_state java25_order;
  int32_t java25_order_tokens;  // read by the class-order parse so far
  java11_part* java11;
  java25_parse_state* java25;
};

// A run that parses is a parser_run, or one made from it.
struct parser_run : lexer_run {
  parser_part parser;
};
inline parser_part* parser_of_run() {
  return &static_cast<parser_run*>(run)->parser;
}

#endif
