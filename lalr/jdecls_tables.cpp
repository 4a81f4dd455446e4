// jdecls-tables: builds the parser's LALR(1) tables from the grammar file.
//
//   jdecls-tables [--stats] [--report REPORT] [--name NAME] GRAMMAR
//                 [-o OUTPUT.cpp --header OUTPUT.h INCLUDE_NAME]
//
// Run by the build (jdecls_add_grammar) to generate a grammar's header and
// tables, in the namespace NAME_grammar of its %grammar name; --name makes
// sure the build and the file agree on it.  INCLUDE_NAME is how the source
// includes the header.  Any
// grammar error or conflict is reported on standard error with its line in
// the grammar file and ends the run with status 1 before anything is written, so a bad
// grammar can never leave tables behind.  --stats prints the figures of the
// built tables, one "name: value" a line, and --report writes every state of
// the automaton (its kernel items, actions, gotos and default rule) to
// REPORT; both are written even when there are conflicts, so that the state
// a conflict names can be looked up.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "lalr/lalr.h"

namespace {

const char* const program = "jdecls-tables";

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// A comment must not end early, whatever the grammar's names hold.
std::string comment_safe(std::string text) {
  for (size_t i = 0; (i = text.find("*/", i)) != std::string::npos;)
    text.replace(i, 2, "* /");
  return text;
}

// Ten entries a line, each line led by the index of its first entry.
void write_values(std::ostream& out, const std::vector<int>& values,
                  const char* indent) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i % 10 == 0) {
      char index[32];
      std::snprintf(index, sizeof index, "\n%s/* %4zu */", indent, i);
      out << index;
    }
    char entry[32];
    std::snprintf(entry, sizeof entry, " %6d,", values[i]);
    out << entry;
  }
}

void write_array(std::ostream& out, const char* declaration,
                 const std::vector<int>& values) {
  out << declaration << " = {";
  write_values(out, values, "  ");
  out << "\n};\n\n";
}

// One column after another, each led by the name of its symbol.
void write_columns(std::ostream& out, const char* declaration,
                   const std::vector<std::vector<int>>& columns,
                   const std::vector<std::string>& names) {
  out << declaration << " = {\n";
  for (size_t c = 0; c < columns.size(); ++c) {
    out << "  // " << c << ": " << comment_safe(names[c]);
    write_values(out, columns[c], "  ");
    out << "\n";
  }
  out << "};\n\n";
}

// One entry a line beside the text of its rule.
void write_rule_array(std::ostream& out, const char* declaration,
                      const std::vector<std::string>& entries,
                      const grammar& g) {
  out << declaration << " = {\n";
  for (size_t r = 0; r < entries.size(); ++r)
    out << "  " << entries[r] << ",  /* (" << r << ") "
        << (r == 0 ? std::string("no rule") : comment_safe(rule_text(g, r)))
        << " */\n";
  out << "};\n\n";
}

std::vector<std::string> as_entries(const std::vector<int>& values) {
  std::vector<std::string> entries;
  for (int v : values) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%4d", v);
    entries.push_back(entry);
  }
  return entries;
}

// The smallest of int16_t and int32_t that holds every value.
const char* signed_type(const std::vector<int>& values) {
  for (int v : values)
    if (v < -32768 || v > 32767) return "int32_t";
  return "int16_t";
}

// The raw-kind table, worked out by the compiler from the names: the
// builder knows the terminals and the %map lines, the scanner's header knows
// which names are raw kinds and their codes.  A raw kind named in a %map
// reads its target; one named like a terminal that no %map targets reads
// that terminal; any other is undefined.  Every %map source must be a raw
// kind, which the compile checks.
void write_raw_kind_map(std::ostream& out, const grammar& g) {
  out << "namespace {\n\n"
         "// The terminals by symbol number; none for those read by %map only.\n"
         "constexpr const char* terminal_names[FIRST_NONTERMINAL] = {\n";
  std::vector<bool> is_target(g.first_nonterminal, false);
  for (const raw_kind_map& m : g.raw_maps) is_target[m.terminal] = true;
  for (int s = 0; s < g.first_nonterminal; ++s) {
    if (s < FIRST_TERMINAL_SYMBOL || is_target[s])
      out << "    nullptr,  // " << comment_safe(g.symbol_names[s]) << "\n";
    else
      out << "    \"" << g.symbol_names[s] << "\",\n";
  }
  out << "};\n\n"
         "struct mapped_kind {\n"
         "  const char* raw_kind;\n"
         "  int symbol;\n"
         "};\n"
         "constexpr mapped_kind mapped_kinds[] = {\n";
  for (const raw_kind_map& m : g.raw_maps)
    out << "    {\"" << m.raw_kind << "\", " << m.terminal << "},  // "
        << g.symbol_names[m.terminal] << "\n";
  if (g.raw_maps.empty()) out << "    {nullptr, 0},\n";
  out << "};\n\n"
         "constexpr bool same_name(const char* a, const char* b) {\n"
         "  if (a == nullptr || b == nullptr) return false;\n"
         "  for (; *a != 0 && *a == *b; ++a, ++b) {\n"
         "  }\n"
         "  return *a == *b;\n"
         "}\n\n"
         "constexpr int symbol_of_raw_kind_name(const char* name) {\n"
         "  for (const mapped_kind& m : mapped_kinds)\n"
         "    if (same_name(m.raw_kind, name)) return m.symbol;\n"
         "  for (int s = 0; s < FIRST_NONTERMINAL; ++s)\n"
         "    if (same_name(terminal_names[s], name)) return s;\n"
         "  return UNDEFINED_SYMBOL;\n"
         "}\n\n"
         "constexpr bool is_raw_kind(const char* name) {\n"
         "  for (int code = FIRST_TERMINAL_CODE; code < RAW_KIND_LIMIT; ++code)\n"
         "    if (same_name(java_raw_kind_name(code), name)) return true;\n"
         "  return false;\n"
         "}\n\n"
         "constexpr raw_kind_table make_raw_kind_table() {\n"
         "  raw_kind_table table{};\n"
         "  for (int code = 0; code < RAW_KIND_LIMIT; ++code)\n"
         "    table.symbol[code] = static_cast<symbol_type>(\n"
         "        code == END_OF_INPUT_CODE    ? END_SYMBOL\n"
         "        : code < FIRST_TERMINAL_CODE ? UNDEFINED_SYMBOL\n"
         "                                     : symbol_of_raw_kind_name(\n"
         "              java_raw_kind_name(code)));\n"
         "  return table;\n"
         "}\n\n";
  for (const raw_kind_map& m : g.raw_maps)
    out << "static_assert(is_raw_kind(\"" << m.raw_kind << "\"), \"%map source "
        << m.raw_kind << " is no raw kind of lexer/tokens.h\");\n";
  out << "\n}  // namespace\n\n"
         "const raw_kind_table symbol_of_raw_kind = make_raw_kind_table();\n\n";
}

void write_names(std::ostream& out, const char* declaration,
                 const std::vector<std::string>& names) {
  out << declaration << " = {\n";
  for (const std::string& name : names) out << "    \"" << name << "\",\n";
  out << "};\n\n";
}

// The header of a grammar: its constants, its terminals and actions by
// name, the element types the builder chose, the declarations of its
// tables, and table_set, the one type that names them all for the engine.
std::string table_header(const std::string& grammar_path, const grammar& g,
                         const parser_tables& t) {
  std::string space = g.name + "_grammar";
  std::string guard = "JDECLS_GRAMMAR_" + g.name + "_H";
  for (char& c : guard) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::ostringstream out;
  out << "// DO NOT EDIT: generated by " << program << " from " << grammar_path
      << ".\n"
      << "// The constants and tables of grammar " << g.name
      << "; engine/table_format.h says how to read them.\n"
      << "#ifndef " << guard << "\n#define " << guard << "\n\n"
      << "#include <cstdint>\n\n"
      << "#include \"lexer/tokens.h\"\n"
      << "#include \"engine/table_format.h\"\n\n"
      << "namespace " << space << " {\n\n";
  int terminals = g.first_nonterminal;
  out << "constexpr int STATE_COUNT = " << t.state_count << ";\n"
      << "constexpr int FINAL_STATE = " << t.final_state
      << ";  // shifting into it means acceptance\n"
      << "constexpr int FIRST_NONTERMINAL = " << terminals
      << ";  // also the number of terminals\n"
      << "constexpr int SYMBOL_COUNT = " << g.symbol_names.size() << ";\n"
      << "constexpr int NONTERMINAL_COUNT = SYMBOL_COUNT - FIRST_NONTERMINAL;\n"
      << "constexpr int START_SYMBOL = " << g.start << ";  // "
      << g.symbol_names[g.start] << "\n"
      << "constexpr int RULE_COUNT = " << g.rules.size() - 1
      << ";  // rules are numbered 1 to RULE_COUNT\n"
      << "constexpr int PACKED_LAST = " << t.packed_keys.size() - 1
      << ";  // last slot of the packed arrays\n"
      << "constexpr int NO_TOKEN_COLUMN = FIRST_NONTERMINAL;\n"
      << "constexpr int ACTION_COLUMNS = FIRST_NONTERMINAL + 1;\n"
      << "constexpr int RAW_KIND_LIMIT = LAST_RAW_KIND_CODE + 1;\n"
      << "static_assert(READ_TOKEN > STATE_COUNT, \"READ_TOKEN is no state\");\n\n";

  out << "// The terminals by name.\nnamespace symbol {\n";
  for (int s = FIRST_TERMINAL_SYMBOL; s < terminals; ++s)
    out << "constexpr int " << g.symbol_names[s] << " = " << s << ";\n";
  out << "}  // namespace symbol\n\n";

  out << "// One enumerator per action name of the grammar, in order of first use.\n"
      << "enum class action : uint16_t {\n  none,\n";
  for (const std::string& name : g.action_names) out << "  " << name << ",\n";
  out << "};\n"
      << "constexpr int ACTION_COUNT = " << g.action_names.size() << ";\n\n";

  out << "// One enumerator per mark name of the grammar, in order of first use.\n"
      << "enum class mark : uint16_t {\n  none,\n";
  for (const std::string& name : g.mark_names) out << "  " << name << ",\n";
  out << "};\n"
      << "constexpr int MARK_COUNT = " << g.mark_names.size() << ";\n"
      << "// The shifts that pass a mark; their dense_actions entries are\n"
      << "// FINAL_STATE + 1 + their index in marked_shifts.\n"
      << "constexpr int MARKED_SHIFT_COUNT = " << t.marked_shifts.size() << ";\n\n";

  std::vector<int> rows(t.state_row_base);
  rows.insert(rows.end(), t.nonterminal_column_base.begin(),
              t.nonterminal_column_base.end());
  rows.insert(rows.end(), t.packed_entries.begin(), t.packed_entries.end());
  rows.insert(rows.end(), t.packed_keys.begin(), t.packed_keys.end());
  out << "using symbol_type = " << (terminals <= 256 ? "uint8_t" : "uint16_t")
      << ";\n"
      << "using packed_type = " << signed_type(rows) << ";\n"
      << "using state_type = int16_t;\n\n";

  out << "// The terminal each raw kind of the scanner is read as (UNDEFINED_SYMBOL\n"
         "// for a kind the grammar does not read), as its %map lines and terminal\n"
         "// names say.\n"
         "struct raw_kind_table {\n"
         "  symbol_type symbol[RAW_KIND_LIMIT];\n"
         "};\n"
         "extern const raw_kind_table symbol_of_raw_kind;\n"
         "extern const char* const symbol_names[SYMBOL_COUNT];\n"
         "extern const char* const action_names[ACTION_COUNT + 1];\n"
         "extern const char* const mark_names[MARK_COUNT + 1];\n"
         "extern const uint16_t rule_left_side[RULE_COUNT + 1];\n"
         "extern const uint8_t rule_length[RULE_COUNT + 1];\n"
         "extern const action rule_action[RULE_COUNT + 1];\n"
         "extern const uint16_t state_default_rule[STATE_COUNT];\n"
         "extern const packed_type state_row_base[STATE_COUNT];\n"
         "extern const uint16_t nonterminal_default_state[NONTERMINAL_COUNT];\n"
         "extern const packed_type nonterminal_column_base[NONTERMINAL_COUNT];\n"
         "extern const packed_type packed_entries[PACKED_LAST + 1];\n"
         "extern const packed_type packed_keys[PACKED_LAST + 1];\n"
         "extern const rule_record rule_records[RULE_COUNT + 1];\n"
         << (g.has_order_actions
                 ? "// The same, for the class-order tables: a rule with a\n"
                   "// class-order action (\"{:name}\") runs it instead.\n"
                   "extern const rule_record order_rule_records[RULE_COUNT + 1];\n"
                 : "") <<
         "extern const int16_t dense_actions[ACTION_COLUMNS * STATE_COUNT];\n"
         "extern const int16_t dense_gotos[NONTERMINAL_COUNT * STATE_COUNT];\n"
         "// The target (a landing state) and the mark of each marked shift;\n"
         "// one entry more, unused, so that the array is never empty.\n"
         "struct marked_shift {\n"
         "  int16_t target;\n"
         "  " << space << "::mark mark;\n"
         "};\n"
         "extern const marked_shift marked_shifts[MARKED_SHIFT_COUNT + 1];\n\n";
  if (!g.state_sets.empty()) {
    out << "// The %state_set lines: whether each state has a transition on one of\n"
           "// the set's symbols.\nnamespace state_set {\n";
    for (const state_set_declaration& set : g.state_sets) {
      out << "extern const bool " << set.name << "[STATE_COUNT];  //";
      for (int x : set.symbols) out << " " << comment_safe(g.symbol_names[x]);
      out << "\n";
    }
    out << "}  // namespace state_set\n\n";
  }

  out << "// The whole table set as one type: the engine's template argument.\n"
         "struct table_set {\n"
         "  using action_type = " << space << "::action;\n"
         "  using state_type = " << space << "::state_type;\n"
         "  using packed_type = " << space << "::packed_type;\n"
         "  using mark_type = " << space << "::mark;\n";
  for (const char* name :
       {"STATE_COUNT", "FINAL_STATE", "FIRST_NONTERMINAL", "SYMBOL_COUNT",
        "NONTERMINAL_COUNT", "RULE_COUNT", "PACKED_LAST", "NO_TOKEN_COLUMN",
        "ACTION_COLUMNS", "RAW_KIND_LIMIT", "MARKED_SHIFT_COUNT"})
    out << "  static constexpr int " << name << " = " << space << "::" << name
        << ";\n";
  for (const char* name :
       {"symbol_of_raw_kind", "state_default_rule", "state_row_base",
        "nonterminal_default_state", "nonterminal_column_base",
        "packed_entries", "packed_keys",
        "rule_records", "dense_actions", "dense_gotos", "marked_shifts"})
    out << "  static constexpr const auto& " << name << " = " << space
        << "::" << name << ";\n";
  out << "};\n\n}  // namespace " << space << "\n\n#endif\n";
  return out.str();
}

// The generated definitions, in the grammar's namespace.
std::string table_source(const std::string& grammar_path,
                         const std::string& header_name, const grammar& g,
                         const parser_tables& t) {
  int terminals = g.first_nonterminal;
  std::vector<int> left(g.rules.size(), 0), length(g.rules.size(), 0);
  std::vector<std::string> records(g.rules.size(), "{     0,  0, 0, 0}");
  std::vector<std::string> actions(g.rules.size(), "action::none");
  std::vector<std::string> order_records(records);
  for (size_t r = 1; r < g.rules.size(); ++r) {
    left[r] = g.rules[r].left;
    length[r] = static_cast<int>(g.rules[r].right.size());
    int action = g.rules[r].action + 1;
    char record[64];
    std::snprintf(record, sizeof record, "{%7d, %2d, %d, %3d}",
                  (left[r] - terminals) * t.state_count, length[r],
                  t.rule_kind[r], action);
    records[r] = record;
    if (action > 0) actions[r] = "action::" + g.action_names[action - 1];
    if (g.rules[r].order_action >= 0) {
      std::snprintf(record, sizeof record, "{%7d, %2d, %d, %3d}",
                    (left[r] - terminals) * t.state_count, length[r],
                    RULE_WITH_ACTION, g.rules[r].order_action + 1);
    }
    order_records[r] = record;
  }

  std::ostringstream out;
  out << "// DO NOT EDIT: generated by " << program << " from "
      << grammar_path << ".\n"
      << "// The LALR(1) tables of grammar " << g.name << ", declared in "
      << header_name << ".\n"
      << "// Change the grammar or the builder and rebuild instead.\n\n"
      << "#include \"" << header_name << "\"\n\n"
      << "namespace " << g.name << "_grammar {\n\n";
  write_raw_kind_map(out, g);
  write_names(out, "const char* const symbol_names[SYMBOL_COUNT]",
              g.symbol_names);
  std::vector<std::string> action_names{"none"};
  action_names.insert(action_names.end(), g.action_names.begin(),
                      g.action_names.end());
  write_names(out, "const char* const action_names[ACTION_COUNT + 1]",
              action_names);
  std::vector<std::string> mark_names{"none"};
  mark_names.insert(mark_names.end(), g.mark_names.begin(), g.mark_names.end());
  write_names(out, "const char* const mark_names[MARK_COUNT + 1]", mark_names);
  write_rule_array(out, "const uint16_t rule_left_side[RULE_COUNT + 1]",
                   as_entries(left), g);
  write_rule_array(out, "const uint8_t rule_length[RULE_COUNT + 1]",
                   as_entries(length), g);
  write_rule_array(out, "const action rule_action[RULE_COUNT + 1]", actions, g);
  write_array(out, "const uint16_t state_default_rule[STATE_COUNT]",
              t.state_default_rule);
  write_array(out, "const packed_type state_row_base[STATE_COUNT]",
              t.state_row_base);
  write_array(out,
              "const uint16_t nonterminal_default_state[NONTERMINAL_COUNT]",
              t.nonterminal_default_state);
  write_array(out, "const packed_type nonterminal_column_base[NONTERMINAL_COUNT]",
              t.nonterminal_column_base);
  write_array(out, "const packed_type packed_entries[PACKED_LAST + 1]",
              t.packed_entries);
  write_array(out, "const packed_type packed_keys[PACKED_LAST + 1]",
              t.packed_keys);

  out << "// The unfolded form: {goto base, length, kind, action} of each rule,\n"
         "// then the actions and the gotos, one column a symbol.\n\n";
  write_rule_array(out, "const rule_record rule_records[RULE_COUNT + 1]",
                   records, g);
  if (g.has_order_actions)
    write_rule_array(out, "const rule_record order_rule_records[RULE_COUNT + 1]",
                     order_records, g);
  std::vector<std::string> action_columns(g.symbol_names.begin(),
                                          g.symbol_names.begin() + terminals);
  action_columns.push_back("no token held");
  write_columns(out, "const int16_t dense_actions[ACTION_COLUMNS * STATE_COUNT]",
                t.dense_actions, action_columns);
  write_columns(out, "const int16_t dense_gotos[NONTERMINAL_COUNT * STATE_COUNT]",
                t.dense_gotos,
                std::vector<std::string>(g.symbol_names.begin() + terminals,
                                         g.symbol_names.end()));
  out << "const marked_shift marked_shifts[MARKED_SHIFT_COUNT + 1] = {\n";
  for (const parser_tables::marked_shift& m : t.marked_shifts)
    out << "    {" << m.target << ", mark::" << g.mark_names[m.mark]
        << "},  // state " << m.state << ", "
        << comment_safe(g.symbol_names[m.terminal]) << "\n";
  out << "    {0, mark::none},\n};\n\n";
  for (size_t k = 0; k < g.state_sets.size(); ++k) {
    out << "const bool state_set::" << g.state_sets[k].name << "[STATE_COUNT] = {";
    std::vector<int> members(t.state_sets[k].begin(), t.state_sets[k].end());
    write_values(out, members, "  ");
    out << "\n};\n\n";
  }
  out << "}  // namespace " << g.name << "_grammar\n";
  return out.str();
}

// Every state of the automaton: its kernel items, its actions as the packed
// tables give them (the row's entries, then what the default reduction
// takes), its gotos and the conflicts found in it.
std::string automaton_report(const grammar& g, const parser_tables& t) {
  std::vector<std::vector<std::string>> conflicts_of(t.state_count);
  for (size_t c = 0; c < t.conflicts.size(); ++c)
    conflicts_of[t.conflict_states[c]].push_back(t.conflicts[c]);
  std::ostringstream out;
  for (int s = 0; s < t.state_count; ++s) {
    out << "state " << s << "\n";
    if (t.kernels[s].empty())
      out << "    (an end state, without items: acceptance shifts end of input twice)\n";
    for (const lr_item& item : t.kernels[s]) {
      const grammar_rule& rule = g.rules[item.rule];
      out << "    " << g.symbol_names[rule.left] << ":";
      for (size_t i = 0; i <= rule.right.size(); ++i) {
        if (static_cast<int>(i) == item.dot) out << " .";
        if (i < rule.right.size()) out << " " << g.symbol_names[rule.right[i]];
      }
      out << "  (line " << rule.line << ")\n";
    }
    out << "\n";
    int default_rule = t.state_default_rule[s];
    for (int x = 0; x < g.first_nonterminal; ++x) {
      int action = t.actions[s][x];
      if (action == 0 || action == -default_rule) continue;
      out << "    " << g.symbol_names[x] << "  ";
      if (action == t.final_state)
        out << "accept\n";
      else if (action > 0)
        out << "shift, go to state " << action << "\n";
      else
        out << "reduce by " << rule_text(g, -action) << "  (line "
            << g.rules[-action].line << ")\n";
    }
    for (const parser_tables::marked_shift& m : t.marked_shifts)
      if (m.state == s)
        out << "    " << g.symbol_names[m.terminal] << "  passes mark ^"
            << g.mark_names[m.mark] << "\n";
    if (default_rule != 0)
      out << "    any other token  reduce by " << rule_text(g, default_rule)
          << "  (line " << g.rules[default_rule].line << ")\n";
    else
      out << "    any other token  syntax error\n";
    for (auto [x, target] : t.transitions[s])
      if (x >= g.first_nonterminal)
        out << "    " << g.symbol_names[x] << "  go to state " << target << "\n";
    for (const std::string& c : conflicts_of[s]) out << "    conflict: " << c << "\n";
    out << "\n";
  }
  return out.str();
}

// Writes the whole text under a temporary name and then renames it, so that
// an interrupted build leaves no half file behind.
bool write_whole_file(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out.flush()) {
      std::cerr << program << ": cannot write " << temporary << "\n";
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::cerr << program << ": cannot rename " << temporary << " to " << path
              << "\n";
    return false;
  }
  return true;
}

// The dense tables hold states (SYNTAX_ERROR and SHIFT_WITHOUT_READ beside
// them) and rule numbers (SHIFT_THEN_REDUCE beside them) in 16 bits, the
// rule records lengths in 8, and the grammar's raw-kind table symbols in 16
// at most; a grammar that outgrows them must fail here rather than wrap.
bool fits_element_types(const grammar& g, const parser_tables& t) {
  for (const grammar_rule& rule : g.rules)
    if (rule.right.size() > 255) return false;
  return t.state_count + t.marked_shifts.size() < SYNTAX_ERROR &&
         SHIFT_WITHOUT_READ + t.state_count < SHIFT_THEN_REDUCE &&
         SHIFT_THEN_REDUCE + g.rules.size() < READ_TOKEN &&
         g.rules.size() <= PLAIN_UNIT_REDUCTION && g.mark_names.size() < 65535 &&
         g.first_nonterminal <= 65536 && g.action_names.size() < 65535 &&
         (g.symbol_names.size() - g.first_nonterminal) * t.state_count <
             (size_t{1} << 32);
}

}  // namespace

int main(int argc, char** argv) {
  // 1. Options.
  bool stats = false;
  std::string grammar_path, output_path, header_path, header_name, name,
      report_path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--stats") {
      stats = true;
    } else if (arg == "-o" && i + 1 < argc) {
      output_path = argv[++i];
    } else if (arg == "--header" && i + 2 < argc) {
      header_path = argv[++i];
      header_name = argv[++i];
    } else if (arg == "--name" && i + 1 < argc) {
      name = argv[++i];
    } else if (arg == "--report" && i + 1 < argc) {
      report_path = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && grammar_path.empty()) {
      grammar_path = arg;
    } else {
      grammar_path.clear();
      break;
    }
  }
  if (grammar_path.empty() || output_path.empty() != header_path.empty()) {
    std::cerr << "usage: " << program
              << " [--stats] [--report REPORT] [--name NAME] GRAMMAR"
                 " [-o OUTPUT.cpp --header OUTPUT.h INCLUDE_NAME]\n";
    return 1;
  }

  // 2. Read and check the grammar; every problem is reported, none is
  //    repaired.
  std::string text;
  if (!read_file(grammar_path, text)) {
    std::cerr << program << ": cannot read " << grammar_path << "\n";
    return 1;
  }
  grammar g;
  std::vector<std::string> errors;
  if (!read_grammar(text, grammar_path, g, errors)) {
    for (const std::string& e : errors) std::cerr << program << ": " << e << "\n";
    return 1;
  }
  if (!name.empty() && name != g.name) {
    std::cerr << program << ": " << grammar_path << ": %grammar " << g.name
              << ", but the build names it " << name << "\n";
    return 1;
  }

  // 3. Automaton, end states, lookaheads, defaults, rows, columns, packing.
  parser_tables tables;
  build_parser_tables(g, tables);

  // 4. The figures and the report, before conflicts end the run, so that
  //    they can be seen for a grammar that still needs work.
  if (stats)
    for (const auto& [name, value] : table_statistics(g, tables))
      std::cout << name << ": " << value << "\n";
  if (!report_path.empty() &&
      !write_whole_file(report_path, automaton_report(g, tables)))
    return 1;

  // 5. The grammar is meant to be LALR(1) as written: any conflict is an
  //    error, not something to resolve by a rule of thumb.
  for (const std::string& c : tables.conflicts)
    std::cerr << program << ": " << grammar_path << ": " << c << "\n";
  if (!tables.conflicts.empty()) {
    std::cerr << program << ": " << grammar_path << ": "
              << tables.conflicts.size() << " conflict(s); no tables written\n";
    return 1;
  }
  if (!fits_element_types(g, tables)) {
    std::cerr << program << ": " << grammar_path
              << ": the tables outgrow their entries\n";
    return 1;
  }

  // 6. The generated header and source.
  if (output_path.empty()) return 0;
  return write_whole_file(header_path, table_header(grammar_path, g, tables)) &&
                 write_whole_file(output_path, table_source(grammar_path,
                                                            header_name, g,
                                                            tables))
             ? 0
             : 1;
}
