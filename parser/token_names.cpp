#include "parser/token_names.h"

#include "parser/tables.h"

token_dump_name java11_token_name(int raw_kind) {
  if (raw_kind < 0 || raw_kind > LARGEST_TOKEN_CODE) return {nullptr, false};
  int symbol = symbol_of_code.symbol[raw_kind];
  if (symbol < FIRST_TERMINAL_SYMBOL) return {nullptr, false};
  return {symbol_names[symbol], symbol == symbol_of_code.symbol[PUBLIC_TK]};
}
