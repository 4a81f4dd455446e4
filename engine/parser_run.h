// The parse's part of the run (base/run.h): what every parse keeps of the
// file it reads, and from file to file, at a fixed place from `run` as the
// lexer's scan context is, and each level's own part, which only that
// level's wing reads: made by the run's first parse at the level and kept,
// so that a run at level 1.1 carries nothing of level 25's (its stacks are
// large).
#ifndef JDECLS_ENGINE_PARSER_RUN_H
#define JDECLS_ENGINE_PARSER_RUN_H

#include <cstddef>
#include <cstdint>

#include "engine/recoveries.h"
#include "lexer/lexer_run.h"

// engine/recoveries.cpp: the recoveries, then possibly one error that has
// not gone on yet (pending); the block is kept from file to file.
struct recovery_list {
  syntax_recovery* items;
  size_t count;
  size_t capacity;
  bool pending;
};

// Each level's part: its records of the file it reads, made by the run's
// first parse at that level and kept (java11/java11_run.h,
// java25/java25_run.h).
struct java11_part;
struct java25_part;

struct parser_part {
  recovery_list recoveries;
  // The tokens the parse in progress has read, for a token source that
  // stamps each token with its index (the level-25 class-order parse).
  int32_t tokens_read;
  java11_part* java11;
  java25_part* java25;
};

// A run that parses is a parser_run, or one made from it.
struct parser_run : lexer_run {
  parser_part parser;
};
inline parser_part* parser_of_run() {
  return &static_cast<parser_run*>(run)->parser;
}

#endif
