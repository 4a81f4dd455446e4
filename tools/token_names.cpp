/*
 * Finds a raw kind's terminal name in the grammar's tables, checking the range first because the
 * kind is used as an index.
 */
#include "tools/token_names.h"

#include "grammars/java11_grammar.h"

token_dump_name java11_token_name(int raw_kind) {
  using namespace java11_grammar;
  if (raw_kind < FIRST_TERMINAL_CODE || raw_kind > LAST_RAW_KIND_CODE)
    return {nullptr, false};
  int terminal = symbol_of_raw_kind.symbol[raw_kind];
  if (terminal < FIRST_TERMINAL_SYMBOL) return {java_raw_kind_name(raw_kind), false};
  return {symbol_names[terminal], terminal == symbol::MODIFIER_TK};
}
