/*
 * Turns a raw token kind into its grammar terminal's name and a modifier flag.
 */
#include "parser/token_names.h"

#include "grammars/java11_grammar.h"

token_dump_name java11_token_name(int raw_kind) {
  using namespace java11_grammar;
  if (raw_kind < 0 || raw_kind >= RAW_KIND_LIMIT) return {nullptr, false};
  int terminal = symbol_of_raw_kind.symbol[raw_kind];
  // The end, error and undefined symbols get a null name, as out-of-range kinds do.
  if (terminal < FIRST_TERMINAL_SYMBOL) return {nullptr, false};
  return {symbol_names[terminal], terminal == symbol::MODIFIER_TK};
}
