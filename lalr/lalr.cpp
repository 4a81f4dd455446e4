// Grammar reader and LALR(1) table construction.
//
// The construction runs in eight steps, each a function below, and its
// output must come out the same on every run and every machine: the engine,
// the grammar actions and the compiled-in constants all depend on the exact
// state numbers and slot positions.  So every choice is made by an explicit
// order (states by number, symbols by number, rules by number), never by the
// iteration order of a hash or pointer.
//
// Lookaheads are computed by the relations of DeRemer and Pennello (DR,
// reads, includes, lookback) over the nonterminal transitions, with the
// digraph traversal that collapses strongly connected components.
#include "lalr/lalr.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>


namespace {

// ---------------------------------------------------------------------------
// Reading the grammar file

struct raw_rule {
  int line;
  std::string left;
  std::vector<std::string> right;
  std::string action;  // empty: none
  std::string order_action;  // empty: none
  // (symbols before the mark, mark name), in increasing position.
  std::vector<std::pair<int, std::string>> marks;
};

bool is_mid_rule_name(const std::string& name) {
  return !name.empty() && name[0] == '@';
}

bool is_upper_case_name(const std::string& name) {
  if (is_mid_rule_name(name)) return false;
  for (char c : name)
    if (std::islower(static_cast<unsigned char>(c))) return false;
  return true;
}

bool is_name(const std::string& name, bool allow_at) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' &&
        !(allow_at && i == 0 && c == '@'))
      return false;
  }
  return true;
}

bool is_symbol_name(const std::string& name) { return is_name(name, true); }

// "{name}" ending a rule: the name of its action.
bool is_action_mark(const std::string& word) {
  return word.size() > 2 && word.front() == '{' && word.back() == '}' &&
         is_name(word.substr(1, word.size() - 2), false) &&
         !std::isdigit(static_cast<unsigned char>(word[1]));
}

// "{:name}" ending a rule: the name of its class-order action.
bool is_order_action_mark(const std::string& word) {
  return word.size() > 3 && word[1] == ':' &&
         is_action_mark("{" + word.substr(2));
}

// "^name" between symbols of a right side: a marked position.
bool is_position_mark(const std::string& word) {
  return word.size() > 1 && word[0] == '^' && is_name(word.substr(1), false) &&
         !std::isdigit(static_cast<unsigned char>(word[1]));
}

std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// What the declarations of a grammar file say, by name.
struct declarations {
  std::string name;
  std::vector<std::string> terminals;
  std::vector<std::pair<std::string, std::string>> maps;  // (raw, terminal)
  std::string start;
  int start_line = 0;
  struct state_set {
    std::string name;
    std::vector<std::string> symbols;
    std::string where;
  };
  std::vector<state_set> state_sets;
};

// Reads one "%..." line.  Returns false after reporting what is wrong.
bool read_declaration(const std::vector<std::string>& words,
                      const std::string& where, declarations& d,
                      std::vector<std::string>& errors) {
  const std::string& keyword = words[0];
  auto complain = [&](const std::string& message) {
    errors.push_back(where + message);
    return false;
  };
  if (keyword == "%grammar") {
    if (words.size() != 2 || !is_name(words[1], false))
      return complain("%grammar takes one name");
    if (!d.name.empty()) return complain("a second %grammar");
    d.name = words[1];
    return true;
  }
  if (keyword == "%token") {
    bool ok = true;
    for (size_t i = 1; i < words.size(); ++i) {
      if (!is_name(words[i], false) || !is_upper_case_name(words[i]))
        ok = complain("bad terminal name '" + words[i] + "'");
      else
        d.terminals.push_back(words[i]);
    }
    return ok;
  }
  if (keyword == "%map") {
    if (words.size() < 3 || words[1].size() < 2 || words[1].back() != ':')
      return complain("%map takes a terminal, a colon and raw kinds");
    std::string target = words[1].substr(0, words[1].size() - 1);
    bool ok = true;
    for (size_t i = 2; i < words.size(); ++i) {
      if (!is_name(words[i], false))
        ok = complain("bad raw kind name '" + words[i] + "'");
      else
        d.maps.push_back({words[i], target});
    }
    return ok;
  }
  if (keyword == "%state_set") {
    if (words.size() < 3 || words[1].size() < 2 || words[1].back() != ':' ||
        !is_name(words[1].substr(0, words[1].size() - 1), false))
      return complain("%state_set takes a name, a colon and symbols");
    std::string name = words[1].substr(0, words[1].size() - 1);
    for (const auto& set : d.state_sets)
      if (set.name == name) return complain("a second %state_set " + name);
    d.state_sets.push_back(
        {name, std::vector<std::string>(words.begin() + 2, words.end()), where});
    return true;
  }
  if (keyword == "%start") {
    if (words.size() != 2 || !is_symbol_name(words[1]))
      return complain("%start takes one nonterminal");
    if (!d.start.empty()) return complain("a second %start");
    d.start = words[1];
    return true;
  }
  return complain("unknown declaration " + keyword);
}

// Splits the file into declarations and rule lines.  Returns false after
// reporting every line that is neither "%declaration ..." nor
// "left: right... [{action_name}]".
bool split_rules(const std::string& text, const std::string& file_name,
                 declarations& d, std::vector<raw_rule>& rules,
                 std::vector<std::string>& errors) {
  std::istringstream in(text);
  std::string line;
  int line_number = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    ++line_number;
    std::string where = file_name + ":" + std::to_string(line_number) + ": ";
    line = line.substr(0, line.find('#'));
    std::vector<std::string> words = split_words(line);
    if (words.empty()) continue;
    if (words[0][0] == '%') {
      if (words[0] == "%start") d.start_line = line_number;
      if (!read_declaration(words, where, d, errors)) ok = false;
      continue;
    }

    size_t colon = line.find(':');
    std::vector<std::string> left = split_words(line.substr(0, colon));
    if (colon == std::string::npos || left.size() != 1 ||
        !is_symbol_name(left[0])) {
      errors.push_back(where + "expected one left-side name and a colon");
      ok = false;
      continue;
    }
    raw_rule rule{line_number, left[0], split_words(line.substr(colon + 1)), "", "", {}};
    if (!rule.right.empty() && is_order_action_mark(rule.right.back())) {
      rule.order_action = rule.right.back().substr(2, rule.right.back().size() - 3);
      rule.right.pop_back();
    }
    if (!rule.right.empty() && is_action_mark(rule.right.back())) {
      rule.action = rule.right.back().substr(1, rule.right.back().size() - 2);
      rule.right.pop_back();
    }
    std::vector<std::string> words_right;
    words_right.swap(rule.right);
    for (const std::string& name : words_right) {
      if (is_position_mark(name)) {
        rule.marks.push_back({static_cast<int>(rule.right.size()), name.substr(1)});
        continue;
      }
      if (!is_symbol_name(name)) {
        errors.push_back(where + "bad symbol name '" + name + "'");
        ok = false;
      }
      rule.right.push_back(name);
    }
    rules.push_back(rule);
  }
  if (ok && d.name.empty()) {
    errors.push_back(file_name + ": the grammar has no %grammar name");
    ok = false;
  }
  if (ok && rules.empty()) {
    errors.push_back(file_name + ": the grammar has no rules");
    ok = false;
  }
  return ok;
}

std::string rule_prefix(const std::string& file_name, const raw_rule& rule) {
  std::string text = rule.left + ":";
  for (const std::string& name : rule.right) text += " " + name;
  return file_name + ":" + std::to_string(rule.line) + ": " + text + ": ";
}

// Numbers the terminals in declaration order after the three fixed ones.
bool number_terminals(const declarations& d, const std::string& file_name,
                      grammar& g, std::map<std::string, int>& numbers,
                      std::vector<std::string>& errors) {
  bool ok = true;
  g.symbol_names = {"$", "error", "$undefined."};
  numbers["error"] = ERROR_SYMBOL;
  for (const std::string& name : d.terminals) {
    if (numbers.count(name)) {
      errors.push_back(file_name + ": terminal " + name + " declared twice");
      ok = false;
      continue;
    }
    numbers[name] = static_cast<int>(g.symbol_names.size());
    g.symbol_names.push_back(name);
  }
  g.first_nonterminal = static_cast<int>(g.symbol_names.size());
  std::set<std::string> mapped;
  for (const auto& [raw, target] : d.maps) {
    auto found = numbers.find(target);
    if (found == numbers.end() || found->second == ERROR_SYMBOL) {
      errors.push_back(file_name + ": %map target " + target +
                       " is no declared terminal");
      ok = false;
    } else if (!mapped.insert(raw).second) {
      errors.push_back(file_name + ": raw kind " + raw + " mapped twice");
      ok = false;
    } else {
      g.raw_maps.push_back({raw, found->second});
    }
  }
  return ok;
}

// Numbers the nonterminals in the order of their first rule.  A mid-rule
// symbol is created while the rule that encloses it is read, so it comes
// after that rule's left side.
bool number_nonterminals(const std::vector<raw_rule>& rules,
                         const std::string& file_name, grammar& g,
                         std::map<std::string, int>& numbers,
                         std::vector<std::string>& errors) {
  bool ok = true;
  auto add = [&](const std::string& name) {
    if (numbers.count(name)) return;
    numbers[name] = static_cast<int>(g.symbol_names.size());
    g.symbol_names.push_back(name);
  };
  for (size_t i = 0; i < rules.size(); ++i) {
    const raw_rule& rule = rules[i];
    auto known = numbers.find(rule.left);
    if ((known != numbers.end() && known->second < g.first_nonterminal) ||
        is_upper_case_name(rule.left)) {
      errors.push_back(rule_prefix(file_name, rule) + "left side " +
                       rule.left + " is a token");
      ok = false;
      continue;
    }
    if (is_mid_rule_name(rule.left)) {
      if (numbers.count(rule.left)) {
        errors.push_back(rule_prefix(file_name, rule) + "mid-rule symbol " +
                         rule.left + " has more than one rule");
        ok = false;
        continue;
      }
      bool used_next =
          i + 1 < rules.size() &&
          std::count(rules[i + 1].right.begin(), rules[i + 1].right.end(),
                     rule.left) > 0;
      if (!rule.right.empty() || !used_next) {
        errors.push_back(rule_prefix(file_name, rule) + "mid-rule symbol " +
                         rule.left +
                         " must have an empty right side and stand right "
                         "before the rule that uses it");
        ok = false;
        continue;
      }
      if (!is_upper_case_name(rules[i + 1].left)) add(rules[i + 1].left);
    }
    add(rule.left);
  }
  return ok;
}

// Marks every left side of a rule whose right-side symbols are all marked,
// until nothing changes: from the terminals, the productive symbols; from
// none, the nullable ones.
void close_over_rules(const grammar& g, std::vector<bool>& holds) {
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t r = 1; r < g.rules.size(); ++r) {
      const grammar_rule& rule = g.rules[r];
      if (holds[rule.left]) continue;
      if (std::all_of(rule.right.begin(), rule.right.end(),
                      [&](int x) { return holds[x]; })) {
        holds[rule.left] = true;
        changed = true;
      }
    }
  }
}


// Marks what the start symbol reaches, and what derives some token string.
void check_usefulness(const std::vector<raw_rule>& rules,
                      const std::string& file_name, const grammar& g,
                      std::vector<std::string>& errors) {
  int symbol_count = static_cast<int>(g.symbol_names.size());
  std::vector<int> first_rule(symbol_count, 0);
  for (int r = static_cast<int>(g.rules.size()) - 1; r >= 1; --r)
    first_rule[g.rules[r].left] = r;

  std::vector<bool> reached(symbol_count, false);
  std::vector<int> work{g.start};
  reached[g.start] = true;
  while (!work.empty()) {
    int a = work.back();
    work.pop_back();
    for (size_t r = 1; r < g.rules.size(); ++r) {
      if (g.rules[r].left != a) continue;
      for (int x : g.rules[r].right) {
        if (!reached[x]) {
          reached[x] = true;
          work.push_back(x);
        }
      }
    }
  }

  std::vector<bool> productive(symbol_count, false);
  for (int t = 0; t < g.first_nonterminal; ++t) productive[t] = true;
  close_over_rules(g, productive);

  for (int a = g.first_nonterminal; a < symbol_count; ++a) {
    const raw_rule& rule = rules[first_rule[a] - 1];
    if (!reached[a])
      errors.push_back(rule_prefix(file_name, rule) + "nonterminal " +
                       g.symbol_names[a] + " is not reachable from " +
                       g.symbol_names[g.start]);
    else if (!productive[a])
      errors.push_back(rule_prefix(file_name, rule) + "nonterminal " +
                       g.symbol_names[a] + " derives no string of tokens");
  }
}

// Whether each symbol derives the empty string.
std::vector<bool> nullable_symbols(const grammar& g) {
  std::vector<bool> nullable(g.symbol_names.size(), false);
  close_over_rules(g, nullable);
  return nullable;
}

// The nonterminals that x begins with, x among them: the left sides of the
// items that the closure of an item with the dot before x holds.
std::set<int> leftmost_nonterminals(const grammar& g, int x) {
  std::set<int> reached;
  if (x < g.first_nonterminal) return reached;
  std::vector<int> work{x};
  reached.insert(x);
  while (!work.empty()) {
    int a = work.back();
    work.pop_back();
    for (size_t r = 1; r < g.rules.size(); ++r) {
      const grammar_rule& rule = g.rules[r];
      if (rule.left != a || rule.right.empty()) continue;
      int first = rule.right[0];
      if (first >= g.first_nonterminal && reached.insert(first).second)
        work.push_back(first);
    }
  }
  return reached;
}

// A mark is passed by the shift of the first terminal after it, in the
// state whose kernel holds the item with the dot at the mark.  So a mark
// needs a symbol on each side, and whatever follows it must begin with a
// terminal shifted in that very state: not an empty string, and no rule
// it begins with may start with a symbol that derives one (the shift would
// come in another state, after an empty reduction), nor with error, whose
// shift the engine takes from the recovery instead.
void check_marks(const std::vector<raw_rule>& rules, const std::string& file_name,
                 const grammar& g, std::vector<std::string>& errors) {
  std::vector<bool> nullable = nullable_symbols(g);
  for (size_t r = 1; r < g.rules.size(); ++r) {
    const grammar_rule& rule = g.rules[r];
    for (auto [position, mark] : rule.marks) {
      std::string where = rule_prefix(file_name, rules[r - 1]) + "mark ^" +
                          g.mark_names[mark] + ": ";
      if (position == 0 || position == static_cast<int>(rule.right.size())) {
        errors.push_back(where + "a mark stands between two symbols");
        continue;
      }
      int after = rule.right[position];
      bool ok = after != ERROR_SYMBOL && !nullable[after];
      for (int a : leftmost_nonterminals(g, after))
        for (size_t q = 1; q < g.rules.size(); ++q)
          if (g.rules[q].left == a &&
              (g.rules[q].right.empty() || nullable[g.rules[q].right[0]] ||
               g.rules[q].right[0] == ERROR_SYMBOL))
            ok = false;
      if (!ok)
        errors.push_back(where + g.symbol_names[after] +
                         " may begin otherwise than by a terminal shifted "
                         "right after the mark");
    }
  }
}

// ---------------------------------------------------------------------------
// Token sets: one bit per terminal.

struct token_set {
  std::vector<uint64_t> words;
};

token_set empty_set(int terminals) {
  return token_set{std::vector<uint64_t>((terminals + 63) / 64, 0)};
}
void set_add(token_set& s, int t) { s.words[t / 64] |= uint64_t{1} << (t % 64); }
bool set_has(const token_set& s, int t) {
  return (s.words[t / 64] >> (t % 64)) & 1;
}
void set_union(token_set& into, const token_set& from) {
  for (size_t i = 0; i < into.words.size(); ++i) into.words[i] |= from.words[i];
}

// The digraph traversal: F(x) = F'(x) united with F(y) for every y that x
// reaches through relation, with each strongly connected component sharing
// one set.  f holds F' on entry and F on return.
struct digraph_walk {
  const std::vector<std::vector<int>>& relation;
  std::vector<token_set>& f;
  std::vector<int> depth;
  std::vector<int> stack;

  void traverse(int x) {
    stack.push_back(x);
    int d = static_cast<int>(stack.size());
    depth[x] = d;
    for (int y : relation[x]) {
      if (depth[y] == 0) traverse(y);
      depth[x] = std::min(depth[x], depth[y]);
      set_union(f[x], f[y]);
    }
    if (depth[x] == d) {
      for (;;) {
        int top = stack.back();
        stack.pop_back();
        depth[top] = INT32_MAX;
        if (top == x) break;
        f[top] = f[x];
      }
    }
  }
};

void digraph(const std::vector<std::vector<int>>& relation,
             std::vector<token_set>& f) {
  digraph_walk walk{relation, f, std::vector<int>(relation.size(), 0), {}};
  for (size_t x = 0; x < relation.size(); ++x)
    if (walk.depth[x] == 0) walk.traverse(static_cast<int>(x));
}

// ---------------------------------------------------------------------------
// The construction

// Working data of one build.  Items are numbered: item_base[r] + dot.
struct builder {
  const grammar& g;
  parser_tables& t;
  int terminals = 0;
  int symbol_count = 0;
  std::vector<std::vector<int>> rules_of;  // per nonterminal, increasing
  std::vector<int> item_base;
  std::vector<int> item_rule, item_dot;
  std::vector<std::vector<int>> reductions;  // per state, rules, increasing
  std::vector<bool> nullable;
  // Lookahead set of each (state, rule) reduction.
  std::map<std::pair<int, int>, token_set> lookaheads;

  int symbol_after_dot(int item) const {
    const grammar_rule& rule = g.rules[item_rule[item]];
    int dot = item_dot[item];
    return dot < static_cast<int>(rule.right.size()) ? rule.right[dot] : -1;
  }
};

std::vector<int> closure(const builder& b, const std::vector<int>& kernel) {
  std::vector<int> items = kernel;
  std::vector<bool> added(b.symbol_count, false);
  for (size_t i = 0; i < items.size(); ++i) {
    int x = b.symbol_after_dot(items[i]);
    if (x < b.terminals || added[x]) continue;
    added[x] = true;
    for (int r : b.rules_of[x]) items.push_back(b.item_base[r]);
  }
  return items;
}

// Step 1: the LR(0) automaton.  State 0 is the closure of the start
// symbol's rules; states are expanded in increasing number, successors made
// per symbol in increasing number, new item sets numbered as they appear.
void build_automaton(builder& b) {
  std::map<std::vector<int>, int> state_of_kernel;
  std::vector<std::vector<int>> kernels;
  std::vector<int> start;
  for (int r : b.rules_of[b.g.start]) start.push_back(b.item_base[r]);
  state_of_kernel[start] = 0;
  kernels.push_back(start);

  for (size_t s = 0; s < kernels.size(); ++s) {
    std::vector<int> items = closure(b, kernels[s]);
    std::map<int, std::vector<int>> successors;  // ordered by symbol
    std::vector<int> reduced;
    for (int item : items) {
      int x = b.symbol_after_dot(item);
      if (x < 0)
        reduced.push_back(b.item_rule[item]);
      else
        successors[x].push_back(item + 1);
    }
    std::sort(reduced.begin(), reduced.end());
    b.reductions.push_back(reduced);
    b.t.transitions.emplace_back();
    for (auto& [x, kernel] : successors) {
      std::sort(kernel.begin(), kernel.end());
      auto found = state_of_kernel.find(kernel);
      int target;
      if (found == state_of_kernel.end()) {
        target = static_cast<int>(kernels.size());
        state_of_kernel[kernel] = target;
        kernels.push_back(kernel);
      } else {
        target = found->second;
      }
      b.t.transitions[s].push_back({x, target});
    }
  }

  for (const std::vector<int>& kernel : kernels) {
    b.t.kernels.emplace_back();
    for (int item : kernel)
      b.t.kernels.back().push_back({b.item_rule[item], b.item_dot[item]});
  }
}

// Step 2: the end states.  Acceptance is two shifts of end of input after
// the start symbol, because the engine never consumes end of input: the
// second shift sees the same lookahead and lands in the final state.
void add_end_states(builder& b) {
  int goal_state = static_cast<int>(b.t.kernels.size());
  auto& zero = b.t.transitions[0];
  std::pair<int, int> goal_edge{b.g.start, goal_state};
  zero.insert(std::upper_bound(zero.begin(), zero.end(), goal_edge),
              goal_edge);
  for (int k = 0; k < 3; ++k) {
    b.t.kernels.emplace_back();
    b.t.transitions.emplace_back();
    b.reductions.emplace_back();
  }
  b.t.transitions[goal_state].push_back({END_SYMBOL, goal_state + 1});
  b.t.transitions[goal_state + 1].push_back({END_SYMBOL, goal_state + 2});
  b.t.state_count = goal_state + 3;
  b.t.final_state = goal_state + 2;
}

// Step 3: LALR(1) lookaheads by DeRemer and Pennello.  Over the
// nonterminal transitions x = (p, A):
//   DR(x)      the terminals shifted from goto(p, A);
//   x reads y  when y = (goto(p, A), C) with C nullable;
//   x includes (p', B)  when B -> beta A gamma, gamma nullable and p' reaches
//              p by beta;
//   Follow(x)  = DR united over reads, then over includes;
//   LA(q, A -> w) = union of Follow(p, A) for every p that reaches q by w.
void compute_lookaheads(builder& b) {
  const grammar& g = b.g;
  b.nullable.assign(b.symbol_count, false);
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t r = 1; r < g.rules.size(); ++r) {
      const grammar_rule& rule = g.rules[r];
      if (b.nullable[rule.left]) continue;
      if (std::all_of(rule.right.begin(), rule.right.end(),
                      [&](int x) { return b.nullable[x]; })) {
        b.nullable[rule.left] = true;
        changed = true;
      }
    }
  }

  std::vector<std::pair<int, int>> edges;  // (state, nonterminal)
  std::map<std::pair<int, int>, int> edge_index;
  for (int s = 0; s < b.t.state_count; ++s) {
    for (auto [x, target] : b.t.transitions[s]) {
      if (x < b.terminals) continue;
      edge_index[{s, x}] = static_cast<int>(edges.size());
      edges.push_back({s, x});
    }
  }
  size_t n = edges.size();
  std::vector<token_set> follow(n, empty_set(b.terminals));
  std::vector<std::vector<int>> reads(n), includes(n);
  std::map<std::pair<int, int>, std::vector<int>> lookback;

  for (size_t e = 0; e < n; ++e) {
    auto [p, a] = edges[e];
    int r_state = transition_target(b.t, p, a);
    for (auto [x, target] : b.t.transitions[r_state]) {
      if (x < b.terminals)
        set_add(follow[e], x);
      else if (b.nullable[x])
        reads[e].push_back(edge_index.at({r_state, x}));
    }
    for (int r : b.rules_of[a]) {
      const std::vector<int>& right = g.rules[r].right;
      int q = p;
      for (size_t i = 0; i < right.size(); ++i) {
        int x = right[i];
        if (x >= b.terminals &&
            std::all_of(right.begin() + i + 1, right.end(),
                        [&](int y) { return b.nullable[y]; }))
          includes[edge_index.at({q, x})].push_back(static_cast<int>(e));
        q = transition_target(b.t, q, x);
      }
      lookback[{q, r}].push_back(static_cast<int>(e));
    }
  }

  digraph(reads, follow);
  digraph(includes, follow);

  for (int s = 0; s < b.t.state_count; ++s) {
    for (int r : b.reductions[s]) {
      token_set la = empty_set(b.terminals);
      for (int e : lookback[{s, r}]) set_union(la, follow[e]);
      b.lookaheads.emplace(std::make_pair(s, r), la);
    }
  }
}

// The action table.  Conflicts are recorded, then kept resolved (shift over
// reduce, lower rule over higher) only so that the figures can be computed.
void fill_actions(builder& b) {
  parser_tables& t = b.t;
  const grammar& g = b.g;
  t.actions.assign(t.state_count, std::vector<int>(b.terminals, 0));
  for (int s = 0; s < t.state_count; ++s) {
    for (auto [x, target] : t.transitions[s])
      if (x < b.terminals) t.actions[s][x] = target;
    for (int r : b.reductions[s]) {
      const token_set& la = b.lookaheads.at({s, r});
      for (int x = 0; x < b.terminals; ++x) {
        if (!set_has(la, x)) continue;
        int& action = t.actions[s][x];
        if (action == 0) {
          action = -r;
          continue;
        }
        std::string what;
        if (action > 0) {
          ++t.shift_reduce_conflicts;
          what = "shift/reduce conflict on " + g.symbol_names[x] +
                 ": shift to state " + std::to_string(action) + " or";
        } else {
          ++t.reduce_reduce_conflicts;
          what = "reduce/reduce conflict on " + g.symbol_names[x] +
                 ": reduce by " + rule_text(g, -action) + " (line " +
                 std::to_string(g.rules[-action].line) + ") or";
        }
        t.conflict_states.push_back(s);
        t.conflicts.push_back("line " + std::to_string(g.rules[r].line) +
                              ": state " + std::to_string(s) + ": " + what +
                              " reduce by " + rule_text(g, r));
      }
    }
  }
}

// The key with the greatest count, the lowest key on a tie; 0 when empty.
int most_frequent(const std::map<int, int>& counts) {
  int best = 0, best_count = 0;
  for (auto [key, count] : counts) {  // increasing key
    if (count > best_count) {
      best = key;
      best_count = count;
    }
  }
  return best;
}

// Step 4: default reductions.  The rule reduced on the most tokens, the
// lowest rule on a tie; it also takes every token without an action.
void choose_default_reductions(builder& b) {
  parser_tables& t = b.t;
  t.state_default_rule.assign(t.state_count, 0);
  for (int s = 0; s < t.state_count; ++s) {
    std::map<int, int> tokens_of_rule;
    for (int action : t.actions[s])
      if (action < 0) ++tokens_of_rule[-action];
    t.state_default_rule[s] = most_frequent(tokens_of_rule);
  }
}

// One row or column to be packed: (key, entry) pairs in increasing key.
struct vector_to_pack {
  bool is_row;
  int number;  // state, or nonterminal minus first_nonterminal
  std::vector<std::pair<int, int>> entries;
  int width() const {
    return entries.back().first - entries.front().first + 1;
  }
};

// Steps 5 and 6: rows hold the shifts and the reductions by other rules
// than the default; columns hold the gotos whose target is not the
// nonterminal's default state (the most frequent target, lowest on a tie).
std::vector<vector_to_pack> make_rows_and_columns(builder& b) {
  parser_tables& t = b.t;
  std::vector<vector_to_pack> vectors;
  for (int s = 0; s < t.state_count; ++s) {
    vector_to_pack row{true, s, {}};
    for (int x = 0; x < b.terminals; ++x) {
      int action = t.actions[s][x];
      if (action != 0 && action != -t.state_default_rule[s])
        row.entries.push_back({x, action});
    }
    if (!row.entries.empty()) vectors.push_back(row);
  }

  int nonterminals = b.symbol_count - b.terminals;
  std::vector<std::vector<std::pair<int, int>>> gotos(nonterminals);
  for (int s = 0; s < t.state_count; ++s)
    for (auto [x, target] : t.transitions[s])
      if (x >= b.terminals) gotos[x - b.terminals].push_back({s, target});
  t.nonterminal_default_state.assign(nonterminals, 0);
  for (int a = 0; a < nonterminals; ++a) {
    std::map<int, int> frequency;
    for (auto [from, target] : gotos[a]) ++frequency[target];
    int best = most_frequent(frequency);
    t.nonterminal_default_state[a] = best;
    vector_to_pack column{false, a, {}};
    for (auto [from, target] : gotos[a])
      if (target != best) column.entries.push_back({from, target});
    if (!column.entries.empty()) vectors.push_back(column);
  }
  return vectors;
}

// Step 7: packing by displacement.  Widest first, then more entries, rows
// before columns, then by number.  An identical row shares the earlier
// row's base; anything else takes the smallest base from (lowest free slot
// minus its smallest key) up whose slots are all free and which no earlier
// row or column uses.  Distinct bases are what let the engine check the key
// alone: a slot holding key k at base + k belongs to base only.
void pack(builder& b, std::vector<vector_to_pack> vectors) {
  parser_tables& t = b.t;
  std::stable_sort(vectors.begin(), vectors.end(),
                   [](const vector_to_pack& x, const vector_to_pack& y) {
                     if (x.width() != y.width()) return x.width() > y.width();
                     if (x.entries.size() != y.entries.size())
                       return x.entries.size() > y.entries.size();
                     if (x.is_row != y.is_row) return x.is_row;
                     return x.number < y.number;
                   });
  t.state_row_base.assign(t.state_count, NO_ROW);
  t.nonterminal_column_base.assign(b.symbol_count - b.terminals, NO_ROW);
  std::vector<int> entries, keys;
  std::set<int> used_bases;
  std::map<std::vector<std::pair<int, int>>, int> base_of_row;
  int lowest_free = 0;
  auto slot_free = [&](int i) {
    return i >= static_cast<int>(keys.size()) || keys[i] < 0;
  };

  for (const vector_to_pack& v : vectors) {
    int base;
    auto same = v.is_row ? base_of_row.find(v.entries) : base_of_row.end();
    if (same != base_of_row.end()) {
      base = same->second;
    } else {
      base = lowest_free - v.entries.front().first;
      for (;; ++base) {
        if (used_bases.count(base)) continue;
        bool fits = true;
        for (auto [key, value] : v.entries) {
          if (!slot_free(base + key)) {
            fits = false;
            break;
          }
        }
        if (fits) break;
      }
      used_bases.insert(base);
      for (auto [key, value] : v.entries) {
        int i = base + key;
        if (i >= static_cast<int>(keys.size())) {
          keys.resize(i + 1, -1);
          entries.resize(i + 1, 0);
        }
        keys[i] = key;
        entries[i] = value;
      }
      while (!slot_free(lowest_free)) ++lowest_free;
      if (v.is_row) base_of_row[v.entries] = base;
    }
    (v.is_row ? t.state_row_base : t.nonterminal_column_base)[v.number] = base;
  }
  t.packed_entries = entries;
  t.packed_keys = keys;
}

// Step 8: the unfolded form, with every push pointed at its landing state.
// Each entry is what the packed lookups give (a missing action is the
// default reduction, a missing goto the nonterminal's default state), so
// the engine may read either form.
void unfold(builder& b) {
  parser_tables& t = b.t;
  const grammar& g = b.g;
  t.rule_kind.assign(g.rules.size(), RULE_PLAIN);
  for (size_t r = 1; r < g.rules.size(); ++r)
    t.rule_kind[r] = g.rules[r].has_action          ? RULE_WITH_ACTION
                     : g.rules[r].right.size() == 1 ? RULE_PLAIN_UNIT
                                                    : RULE_PLAIN;

  auto goto_of = [&](int from, int nonterminal) {
    int target = transition_target(t, from, nonterminal);
    return target >= 0 ? target
                       : t.nonterminal_default_state[nonterminal - b.terminals];
  };
  auto landing = [&](int below, int state) {
    for (;;) {
      int rule = t.state_default_rule[state];
      if (t.state_row_base[state] != NO_ROW || rule == 0 ||
          t.rule_kind[rule] != RULE_PLAIN_UNIT)
        return state;
      state = goto_of(below, g.rules[rule].left);
    }
  };
  int no_token_column = b.terminals;
  t.dense_actions.assign(no_token_column + 1, std::vector<int>(t.state_count));
  t.dense_gotos.assign(b.symbol_count - b.terminals,
                       std::vector<int>(t.state_count));
  for (int s = 0; s < t.state_count; ++s) {
    for (int column = 0; column < b.terminals; ++column) {
      int action = t.actions[s][column];
      if (action == 0) action = -t.state_default_rule[s];
      if (action > 0 && action != t.final_state) action = landing(s, action);
      t.dense_actions[column][s] = action;
    }
    t.dense_actions[no_token_column][s] = t.state_row_base[s] == NO_ROW
                                              ? -t.state_default_rule[s]
                                              : READ_TOKEN;
    for (int n = b.terminals; n < b.symbol_count; ++n)
      t.dense_gotos[n - b.terminals][s] = landing(s, goto_of(s, n));
  }
  for (std::vector<int>& column : t.dense_actions)
    for (int& action : column)
      if (action < 0 && t.rule_kind[-action] == RULE_PLAIN_UNIT)
        action -= PLAIN_UNIT_REDUCTION;
  // The shifts after which the engine may read the next token without
  // looking at its target's NO_TOKEN_COLUMN entry keep their target; the
  // others are told apart.
  for (int column = 0; column < b.terminals; ++column)
    for (int s = 0; s < t.state_count; ++s) {
      int& action = t.dense_actions[column][s];
      if (action <= 0 || action == t.final_state) continue;
      if (column < FIRST_TERMINAL_SYMBOL ||
          t.dense_actions[no_token_column][action] != READ_TOKEN)
        action += SHIFT_WITHOUT_READ;
    }

  // The shifts that pass a mark.  In a state whose kernel holds an item
  // with the dot at a mark, the shift of each terminal that the symbol after
  // the dot begins with (check_marks made sure it is shifted there) passes
  // it, unless the shift also continues another kernel item: then the
  // parser cannot tell at the shift whether the mark is passed.
  std::vector<std::vector<int>> begins_with(b.symbol_count);
  auto terminals_beginning = [&](int x) -> const std::vector<int>& {
    std::vector<int>& found = begins_with[x];
    if (!found.empty() || x < b.terminals) {
      if (found.empty()) found.push_back(x);
      return found;
    }
    std::set<int> terminals;
    for (int a : leftmost_nonterminals(g, x))
      for (int r : b.rules_of[a])
        if (!g.rules[r].right.empty() && g.rules[r].right[0] < b.terminals)
          terminals.insert(g.rules[r].right[0]);
    found.assign(terminals.begin(), terminals.end());
    return found;
  };
  auto mark_at = [&](const lr_item& item) {
    for (auto [position, mark] : g.rules[item.rule].marks)
      if (position == item.dot) return mark;
    return -1;
  };
  for (int s = 0; s < t.state_count; ++s) {
    std::map<int, int> mark_of_terminal;
    std::map<int, int> line_of_terminal;
    for (const lr_item& item : t.kernels[s]) {
      int mark = mark_at(item);
      if (mark < 0) continue;
      for (int x : terminals_beginning(g.rules[item.rule].right[item.dot])) {
        auto [found, added] = mark_of_terminal.insert({x, mark});
        line_of_terminal.insert({x, g.rules[item.rule].line});
        if (!added && found->second != mark) found->second = -1;
      }
    }
    for (auto [x, mark] : mark_of_terminal) {
      bool unmarked = mark < 0;
      for (const lr_item& item : t.kernels[s]) {
        const std::vector<int>& right = g.rules[item.rule].right;
        if (item.dot == static_cast<int>(right.size()) || mark_at(item) == mark)
          continue;
        const std::vector<int>& begins = terminals_beginning(right[item.dot]);
        if (std::binary_search(begins.begin(), begins.end(), x)) unmarked = true;
      }
      if (unmarked) {
        t.conflict_states.push_back(s);
        t.conflicts.push_back("line " + std::to_string(line_of_terminal[x]) +
                              ": state " + std::to_string(s) + ": the shift of " +
                              g.symbol_names[x] +
                              " passes a mark and continues other items");
        continue;
      }
      int index = static_cast<int>(t.marked_shifts.size());
      t.marked_shifts.push_back(
          {s, x, static_cast<int>(t.dense_actions[x][s]), mark});
      t.dense_actions[x][s] = t.final_state + 1 + index;
    }
  }

  // The shifts whose target reduces at once, by a rule that pops it.  The
  // marked shifts keep their targets: a mark is told where the shift goes.
  for (int column = FIRST_TERMINAL_SYMBOL; column < b.terminals; ++column)
    for (int s = 0; s < t.state_count; ++s) {
      int& action = t.dense_actions[column][s];
      if (action < SHIFT_WITHOUT_READ) continue;
      int target = action - SHIFT_WITHOUT_READ;
      int rule = t.state_default_rule[target];
      if (t.state_row_base[target] == NO_ROW && rule != 0 &&
          !g.rules[rule].right.empty())
        action = SHIFT_THEN_REDUCE + rule;
    }
  for (std::vector<int>& column : t.dense_actions)
    for (int& action : column)
      if (action == 0) action = SYNTAX_ERROR;

  t.state_sets.assign(g.state_sets.size(), std::vector<bool>(t.state_count));
  for (size_t k = 0; k < g.state_sets.size(); ++k)
    for (int s = 0; s < t.state_count; ++s)
      for (int x : g.state_sets[k].symbols)
        if (transition_target(t, s, x) >= 0) t.state_sets[k][s] = true;
}

}  // namespace

// ---------------------------------------------------------------------------

bool read_grammar(const std::string& text, const std::string& file_name,
                  grammar& g, std::vector<std::string>& errors) {
  size_t errors_before = errors.size();
  g = grammar{};
  static_assert(END_SYMBOL == 0 && ERROR_SYMBOL == 1 && UNDEFINED_SYMBOL == 2 &&
                    FIRST_TERMINAL_SYMBOL == 3,
                "the fixed names are in symbol order");

  declarations d;
  std::vector<raw_rule> rules;
  if (!split_rules(text, file_name, d, rules, errors)) return false;
  g.name = d.name;

  std::map<std::string, int> numbers;
  if (!number_terminals(d, file_name, g, numbers, errors)) return false;
  if (!number_nonterminals(rules, file_name, g, numbers, errors)) return false;

  std::map<std::string, int> action_numbers, mark_numbers;
  g.rules.push_back({});
  for (const raw_rule& rule : rules) {
    grammar_rule resolved{numbers.at(rule.left), {}, !rule.action.empty(), -1,
                          -1, rule.line, {}};
    if (resolved.has_action) {
      auto [found, added] = action_numbers.insert(
          {rule.action, static_cast<int>(g.action_names.size())});
      if (added) g.action_names.push_back(rule.action);
      resolved.action = found->second;
    }
    for (const std::string& name : rule.right) {
      auto found = numbers.find(name);
      if (found != numbers.end()) {
        resolved.right.push_back(found->second);
      } else {
        errors.push_back(rule_prefix(file_name, rule) +
                         (is_upper_case_name(name)
                              ? "unknown token " + name
                              : "nonterminal " + name + " has no rules"));
      }
    }
    for (const auto& [position, mark] : rule.marks) {
      auto [found, added] = mark_numbers.insert(
          {mark, static_cast<int>(g.mark_names.size())});
      if (added) g.mark_names.push_back(mark);
      if (!resolved.marks.empty() && resolved.marks.back().first == position)
        errors.push_back(rule_prefix(file_name, rule) + "two marks at one place");
      resolved.marks.push_back({position, found->second});
    }
    g.rules.push_back(resolved);
  }
  // The class-order actions, numbered after every other action.
  for (size_t r = 0; r < rules.size(); ++r) {
    const raw_rule& rule = rules[r];
    if (rule.order_action.empty()) continue;
    grammar_rule& resolved = g.rules[r + 1];
    if (!resolved.has_action && resolved.right.size() == 1)
      errors.push_back(rule_prefix(file_name, rule) +
                       "a class-order action on a unit rule without an action");
    auto [found, added] = action_numbers.insert(
        {rule.order_action, static_cast<int>(g.action_names.size())});
    if (added) g.action_names.push_back(rule.order_action);
    resolved.order_action = found->second;
    g.has_order_actions = true;
  }
  for (const declarations::state_set& set : d.state_sets) {
    g.state_sets.push_back({set.name, {}});
    for (const std::string& name : set.symbols) {
      auto found = numbers.find(name);
      if (found == numbers.end() || found->second == ERROR_SYMBOL)
        errors.push_back(set.where + "%state_set " + set.name +
                         ": unknown symbol " + name);
      else
        g.state_sets.back().symbols.push_back(found->second);
    }
  }
  g.start = g.rules[1].left;
  if (!d.start.empty()) {
    auto found = numbers.find(d.start);
    if (found == numbers.end() || found->second < g.first_nonterminal) {
      errors.push_back(file_name + ":" + std::to_string(d.start_line) +
                       ": %start names no nonterminal: " + d.start);
      return false;
    }
    g.start = found->second;
  }
  if (errors.size() == errors_before) check_usefulness(rules, file_name, g, errors);
  if (errors.size() == errors_before) check_marks(rules, file_name, g, errors);
  return errors.size() == errors_before;
}

std::string rule_text(const grammar& g, int r) {
  const grammar_rule& rule = g.rules[r];
  std::string text = g.symbol_names[rule.left] + ":";
  for (int x : rule.right) text += " " + g.symbol_names[x];
  return text;
}

int transition_target(const parser_tables& tables, int state, int symbol) {
  const auto& edges = tables.transitions[state];
  auto found = std::lower_bound(edges.begin(), edges.end(),
                                std::make_pair(symbol, -1));
  return found != edges.end() && found->first == symbol ? found->second : -1;
}

void build_parser_tables(const grammar& g, parser_tables& tables) {
  tables = parser_tables{};
  builder b{g, tables, 0, 0, {}, {}, {}, {}, {}, {}, {}};
  b.terminals = g.first_nonterminal;
  b.symbol_count = static_cast<int>(g.symbol_names.size());
  b.rules_of.resize(b.symbol_count);
  for (size_t r = 1; r < g.rules.size(); ++r) {
    b.rules_of[g.rules[r].left].push_back(static_cast<int>(r));
    b.item_base.resize(r + 1, 0);
    b.item_base[r] = static_cast<int>(b.item_rule.size());
    for (size_t dot = 0; dot <= g.rules[r].right.size(); ++dot) {
      b.item_rule.push_back(static_cast<int>(r));
      b.item_dot.push_back(static_cast<int>(dot));
    }
  }

  build_automaton(b);
  add_end_states(b);
  compute_lookaheads(b);
  fill_actions(b);
  choose_default_reductions(b);
  pack(b, make_rows_and_columns(b));
  unfold(b);
}

std::vector<std::pair<std::string, long>> table_statistics(
    const grammar& g, const parser_tables& t) {
  long norow_rows = std::count(t.state_row_base.begin(),
                               t.state_row_base.end(), NO_ROW);
  long norow_columns =
      std::count(t.nonterminal_column_base.begin(),
                 t.nonterminal_column_base.end(), NO_ROW);
  long without_default = std::count(t.state_default_rule.begin(),
                                    t.state_default_rule.end(), 0);
  long used = t.packed_keys.size() -
              std::count(t.packed_keys.begin(), t.packed_keys.end(), -1);
  std::map<int, long> states_at_base;
  for (int base : t.state_row_base)
    if (base != NO_ROW) ++states_at_base[base];
  long largest_group = 0;
  for (auto [base, count] : states_at_base)
    largest_group = std::max(largest_group, count);
  int goal = g.start - g.first_nonterminal;

  return {
      {"states", t.state_count},
      {"final_state", t.final_state},
      {"packed_last", static_cast<long>(t.packed_keys.size()) - 1},
      {"conflicts", t.shift_reduce_conflicts + t.reduce_reduce_conflicts},
      {"shift_reduce_conflicts", t.shift_reduce_conflicts},
      {"reduce_reduce_conflicts", t.reduce_reduce_conflicts},
      {"rules", static_cast<long>(g.rules.size()) - 1},
      {"symbols", static_cast<long>(g.symbol_names.size())},
      {"norow_rows", norow_rows},
      {"states_without_default", without_default},
      {"norow_columns", norow_columns},
      {"slots_used", used},
      {"slots_free", static_cast<long>(t.packed_keys.size()) - used},
      {"rows_with_entries", t.state_count - norow_rows},
      {"distinct_row_bases", static_cast<long>(states_at_base.size())},
      {"largest_row_group", largest_group},
      {"columns_with_entries",
       static_cast<long>(t.nonterminal_column_base.size()) - norow_columns},
      {"state0_default_rule", t.state_default_rule[0]},
      {"goal_default_state", t.nonterminal_default_state[goal]},
  };
}
