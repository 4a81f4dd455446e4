// The grammar reader and LALR(1) table construction behind jdecls-tables.
//
// A build-time library, never linked into the tool: the table builder links
// it to turn a grammar file into the constant tables of its generated header,
// and the tests link it to build the same tables in memory and compare them
// with the compiled ones.  Symbols are numbered as engine/table_format.h
// says, the nonterminals from first_nonterminal on.
#ifndef JDECLS_LALR_LALR_H
#define JDECLS_LALR_LALR_H

#include <string>
#include <utility>
#include <vector>

#include "engine/table_format.h"

struct grammar_rule {
  int left = 0;            // a nonterminal
  std::vector<int> right;  // symbols, possibly none
  bool has_action = false; // ends in "{name}": a grammar action runs
  int action = -1;         // index into action_names; -1 without one
  // "{:name}": the action the class-order tables run instead (index into
  // action_names, -1: the same as the ordinary tables'), never on a plain
  // unit rule, whose reductions the unfolded form skips.
  int order_action = -1;
  int line = 0;            // its line in the grammar file
  // The marked positions of its right side: (number of symbols before the
  // mark, index into mark_names), in increasing position.
  std::vector<std::pair<int, int>> marks;
};

// A %state_set line: the states with a transition on one of its symbols.
struct state_set_declaration {
  std::string name;
  std::vector<int> symbols;
};

// A raw kind of the scanner, by name, and the terminal it is read as.
struct raw_kind_map {
  std::string raw_kind;
  int terminal;
};

struct grammar {
  std::string name;                       // of %grammar
  std::vector<std::string> symbol_names;  // indexed by symbol number
  int first_nonterminal = 0;              // also the number of terminals
  int start = 0;                          // the start symbol
  // rules[r] is rule r, numbered in file order; rules[0] is an unused
  // placeholder, so rule numbers run from 1 to rules.size() - 1.  The
  // numbers are internal to the tables: nothing outside names a rule by one.
  std::vector<grammar_rule> rules;
  // The action names in order of first use, the class-order actions after
  // all others; rules sharing a name share it.
  std::vector<std::string> action_names;
  bool has_order_actions = false;
  // The %map lines, source by source, in file order.
  std::vector<raw_kind_map> raw_maps;
  // The mark names in order of first use; marks sharing a name share it.
  std::vector<std::string> mark_names;
  std::vector<state_set_declaration> state_sets;  // in file order
};

// Reads grammar text in the form of java11/java11.grammar: "%grammar NAME",
// "%token" lines declaring the terminals in symbol order, "%map TERMINAL:
// RAW..." lines, an optional "%start SYMBOL" and one rule a line,
// "left: right..." with an optional "{action_name}" at its end, then an
// optional "{:order_action_name}", and marks
// "^mark_name" between symbols of the right side, and "%state_set NAME:
// SYMBOL..." lines.  On any problem (bad line or declaration, unknown token,
// nonterminal without rules, misplaced mid-rule symbol or mark, unreachable
// or unproductive nonterminal)
// appends one message per problem to errors, each naming the file and the
// line, and returns false; the grammar is then unusable.
bool read_grammar(const std::string& text, const std::string& file_name,
                  grammar& g, std::vector<std::string>& errors);

// "left: right side" of rule r, as in the grammar file.
std::string rule_text(const grammar& g, int r);

struct lr_item {
  int rule;
  int dot;  // number of right-side symbols before the dot
};

// Everything the construction produces, unpacked and packed.
struct parser_tables {
  // The automaton.  States 0 .. state_count - 4 are the LR(0) item sets; the
  // last three are the end states: the goto of state 0 on the start symbol,
  // the state after end of input, and final_state, reached by end of input
  // once more.  kernels of the end states are empty.
  int state_count = 0;
  int final_state = 0;
  std::vector<std::vector<lr_item>> kernels;
  // Per state, (symbol, target state) in increasing symbol order.
  std::vector<std::vector<std::pair<int, int>>> transitions;

  // The LALR(1) action table, [state][terminal]: 0 error, > 0 shift to that
  // state (final_state means accept), < 0 reduce by minus the rule number.
  // When the grammar has conflicts they are kept resolved here (shift over
  // reduce, lower rule over higher) only so that figures can be reported.
  std::vector<std::vector<int>> actions;
  std::vector<std::string> conflicts;  // one message per conflicting action
  std::vector<int> conflict_states;    // the state of each message
  int shift_reduce_conflicts = 0;
  int reduce_reduce_conflicts = 0;

  // Compressed form, as engine/table_format.h describes it.
  std::vector<int> state_default_rule;         // 0: none
  std::vector<int> state_row_base;             // NO_ROW: no entries
  std::vector<int> nonterminal_default_state;  // by nonterminal - first
  std::vector<int> nonterminal_column_base;    // NO_ROW: no entries
  std::vector<int> packed_entries;             // 0 in a free slot
  std::vector<int> packed_keys;                // -1 in a free slot

  // Unfolded form, as engine/table_format.h describes it.
  std::vector<int> rule_kind;                  // a rule_kind by rule
  // [column][state]; the terminals' columns, then the one read without a
  // token.
  std::vector<std::vector<int>> dense_actions;
  std::vector<std::vector<int>> dense_gotos;    // [nonterminal - first][state]

  // The shifts that pass a marked position, in increasing (state,
  // terminal): their dense_actions entries are final_state + 1 + their
  // index here.  target is the landing state of the shift.
  struct marked_shift {
    int state, terminal, target, mark;
  };
  std::vector<marked_shift> marked_shifts;
  // [set][state]: whether the state belongs to the grammar's state set.
  std::vector<std::vector<bool>> state_sets;
};

// Builds the tables of a grammar that read_grammar accepted.  Never fails;
// conflicts are reported in tables.conflicts.
void build_parser_tables(const grammar& g, parser_tables& tables);

// The goto target of state on a symbol, or -1 when there is none.
int transition_target(const parser_tables& tables, int state, int symbol);

// Named figures of the built tables, in report order ("states", ...).
std::vector<std::pair<std::string, long>> table_statistics(
    const grammar& g, const parser_tables& tables);

#endif
