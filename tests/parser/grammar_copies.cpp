// grammar_copies GRAMMAR COUNT NAME OUTPUT: writes grammar NAME, made of
// COUNT renamed copies of GRAMMAR, to OUTPUT, for the test of a big table
// set.  Copy k renames every nonterminal N (and mid-rule symbol @N) to N_k
// and keeps the terminals, the %map lines and the action and mark names; a
// %state_set names the symbols of every copy; the start
// rules "NAME_goal: COPYk_TK <start>_k" choose a copy by its synthetic first
// terminal, so the copies never conflict.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool is_nonterminal(const std::string& word) {
  if (word == "error" || word.empty()) return false;
  size_t i = word[0] == '@' ? 1 : 0;
  return i < word.size() && std::islower(static_cast<unsigned char>(word[i]));
}

std::string renamed(const std::string& word, int copy) {
  bool colon = !word.empty() && word.back() == ':';
  std::string name = colon ? word.substr(0, word.size() - 1) : word;
  if (is_nonterminal(name)) name += "_" + std::to_string(copy);
  return colon ? name + ":" : name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: grammar_copies GRAMMAR COUNT NAME OUTPUT\n";
    return 1;
  }
  std::ifstream in(argv[1]);
  int count = std::atoi(argv[2]);
  std::string name = argv[3];
  if (!in || count < 1) {
    std::cerr << "grammar_copies: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::string> declarations, rules;
  std::string start;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (line.compare(0, 8, "%grammar") == 0) continue;
    if (line[0] == '%') {
      declarations.push_back(line);
    } else {
      if (start.empty()) start = line.substr(0, line.find(':'));
      rules.push_back(line);
    }
  }
  std::ostringstream out;
  out << "%grammar " << name << "\n";
  for (const std::string& d : declarations) {
    if (d.compare(0, 10, "%state_set") != 0) {
      out << d << "\n";
      continue;
    }
    std::istringstream words(d);
    std::string keyword, set_name;
    words >> keyword >> set_name;
    out << keyword << " " << set_name;
    for (std::string word; words >> word;)
      for (int k = 1; k <= count; ++k) out << " " << renamed(word, k);
    out << "\n";
  }
  out << "%token";
  for (int k = 1; k <= count; ++k) out << " COPY" << k << "_TK";
  out << "\n";
  for (int k = 1; k <= count; ++k)
    out << name << "_goal: COPY" << k << "_TK " << start << "_" << k << "\n";
  for (int k = 1; k <= count; ++k) {
    for (const std::string& rule : rules) {
      std::istringstream words(rule);
      const char* separator = "";
      for (std::string word; words >> word; separator = " ")
        out << separator << renamed(word, k);
      out << "\n";
    }
  }
  std::ofstream file(argv[4], std::ios::binary);
  file << out.str();
  return file.flush() ? 0 : 1;
}
