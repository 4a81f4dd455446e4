// The names of a file's class files (report/class_files.h).
#include "report/class_files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr size_t UNNAMED = static_cast<size_t>(-1);

struct naming {
  const class_file_entry* entries;
  size_t count;
  class_file_names* names;
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, int> next_number;  // by E "\0" L
};

const char* name_at(const naming& n, size_t i) {
  return n.names->text.data() + n.names->at[i];
}

void store(naming& n, size_t i, const std::string& name) {
  n.names->at[i] = n.names->text.count;
  n.names->text.append(name.data(), name.size());
  n.names->text.push_back('\0');
  n.taken.insert(name);
}

void name_entry(naming& n, size_t i);

// The name of entry i's enclosing class, named first if it is not yet.
std::string enclosing_name(naming& n, size_t i) {
  size_t e = static_cast<size_t>(n.entries[i].enclosing);
  if (n.names->at[e] == UNNAMED) name_entry(n, e);
  return name_at(n, e);
}

void name_entry(naming& n, size_t i) {
  const class_file_entry& entry = n.entries[i];
  const char* simple = entry.name != nullptr ? entry.name : "";
  if (entry.enclosing < 0) {
    store(n, i, simple);
    return;
  }
  std::string outer = enclosing_name(n, i);
  if (!entry.numbered) {
    store(n, i, outer + '$' + simple);
    return;
  }
  std::string key = outer;
  key.push_back('\0');
  key += simple;
  int& number = n.next_number.emplace(key, 1).first->second;
  for (;; ++number) {
    std::string name = outer + '$' + std::to_string(number) + simple;
    if (n.taken.count(name) != 0) continue;
    ++number;
    store(n, i, name);
    return;
  }
}

// Whether the entry, or one it is inside, is numbered.
bool under_numbered(const naming& n, size_t i) {
  for (int e = static_cast<int>(i); e >= 0; e = n.entries[e].enclosing)
    if (n.entries[e].numbered) return true;
  return false;
}

}  // namespace

void name_class_files(const class_file_entry* entries, size_t count,
                      class_file_names& names) {
  names.text.clear();
  names.at.clear();
  for (size_t i = 0; i < count; ++i) names.at.push_back(UNNAMED);
  naming n{entries, count, &names, {}, {}};
  std::vector<size_t> numbered;
  for (size_t i = 0; i < count; ++i)
    if (entries[i].numbered) numbered.push_back(i);
  // The top-level and member types are entered before any class is
  // attributed: their names are taken before the first number is given.
  for (size_t i = 0; i < count; ++i)
    if (names.at[i] == UNNAMED && (numbered.empty() || !under_numbered(n, i)))
      name_entry(n, i);
  std::stable_sort(numbered.begin(), numbered.end(), [&](size_t a, size_t b) {
    return entries[a].order < entries[b].order;
  });
  for (size_t i : numbered)
    if (names.at[i] == UNNAMED) name_entry(n, i);
  for (size_t i = 0; i < count; ++i)
    if (names.at[i] == UNNAMED) name_entry(n, i);
}
