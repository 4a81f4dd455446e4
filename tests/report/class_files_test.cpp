// The naming of class files from its level-independent input.
#include "report/class_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names the entries and joins the results in entry order, not key order. The names object is
// shared by all cases, so each later case runs on storage the one before it filled.
std::string names_of(const std::vector<class_file_entry>& entries) {
  // Static, so that its storage is the run's, as a worker's is.
  static class_file_names names;
  name_class_files(entries.data(), entries.size(), names);
  // Each name is followed by a space, the last one too, so the expected strings end in one.
  std::string line;
  for (size_t i = 0; i < entries.size(); ++i)
    line += std::string(class_file_name(names, i)) + " ";
  return line;
}

TEST(ClassFiles, NumbersFollowTheOrderKeyAndSkipTakenNames) {
  struct naming_case {
    const char* name;
    std::vector<class_file_entry> entries;
    const char* expected;
  };
  // An entry gives its name (null if anonymous), the index of its enclosing entry (-1 at top
  // level), whether it is local, and its order key. In the first case keys 2 and 1 give A$2 and
  // A$1.
  const std::vector<naming_case> cases = {
      {"anonymous classes numbered in the order of their keys, not of the "
       "entries; a member of one takes its number",
       {{"A", -1, false, 0}, {nullptr, 0, true, 2}, {"In", 1, false, 0},
        {nullptr, 0, true, 1}},
       "A A$2 A$2$In A$1 "},
      {"one counter per name; a member type's name is taken",
       {{"A", -1, false, 0}, {"L", 0, true, 1}, {"M", 0, true, 2},
        {"L", 0, true, 3}, {"1", 0, false, 0}, {nullptr, 0, true, 4}},
       "A A$1L A$1M A$2L A$1 A$2 "},
      {"a top-level name holding a number is skipped",
       {{"A", -1, false, 0}, {nullptr, 0, true, 1}, {"A$1", -1, false, 0}},
       "A A$2 A$1 "},
      {"a local class inside a local class counts on its own",
       {{"A", -1, false, 0}, {"L", 0, true, 1}, {"L", 1, true, 2}},
       "A A$1L A$1L$1L "},
  };
  for (const naming_case& c : cases)
    EXPECT_EQ(names_of(c.entries), c.expected) << c.name;
}

}  // namespace
