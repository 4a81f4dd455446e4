// The scratch pool keeps finished texts in place and whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/memory.h"

namespace {

// Adds the text byte by byte to the object being built, then a NUL so that the finished object
// reads as a C string. The pool must have been initialised first.
char* build_text(const std::string& text) {
  for (char c : text) scratch_pool_add_byte(c);
  scratch_pool_add_byte(0);
  return scratch_pool_finish();
}

class ScratchPool : public ::testing::Test {
 protected:
  // Runs once for the suite, so its tests share one pool.
  static void SetUpTestSuite() { scratch_pool_init(); }
};

TEST_F(ScratchPool, ObjectLongerThanAChunkStaysContiguous) {
  std::string long_text(100000, 'x');
  // Every seventh byte steps through the alphabet, so the pattern repeats only after 182 bytes and
  // most misplaced pieces would show.
  for (size_t i = 0; i < long_text.size(); i += 7) long_text[i] = 'a' + i % 26;
  char* text = build_text(long_text);
  EXPECT_EQ(std::string(text), long_text);
}

TEST_F(ScratchPool, FinishedObjectsKeepTheirContents) {
  std::vector<std::pair<char*, std::string>> made;
  for (int i = 0; i < 20000; ++i) {
    std::string text = "identifier" + std::to_string(i) + std::string(i % 50, 'q');
    made.emplace_back(build_text(text), text);
  }
  // Compared only once all are built, so that a later object overwriting an earlier one is caught.
  for (const auto& entry : made) ASSERT_EQ(std::string(entry.first), entry.second);
}

TEST_F(ScratchPool, EmptyObjectIsJustItsTerminator) {
  char* first = build_text("");
  char* second = build_text("b");
  // Checked after the second build: had the empty object taken no room, 'b' would stand here.
  EXPECT_EQ(first[0], '\0');
  EXPECT_STREQ(second, "b");
}

TEST(StrdupChecked, CopiesIntoANewBlock) {
  const char* empty = "";
  char* copy = strdup_checked(empty);
  EXPECT_NE(copy, empty);
  EXPECT_EQ(copy[0], '\0');
  char* word = strdup_checked("main");
  EXPECT_STREQ(word, "main");
}

}  // namespace

namespace {

TEST(KeptBlocks, StayInPlaceAlignedAndWhole) {
  std::vector<std::pair<char*, std::string>> made;
  for (int i = 0; i < 30000; ++i) {
    // Mostly small texts, now and then one larger than a chunk's quarter.
    size_t size = i % 1000 == 999 ? 40000 : i % 37 + 1;
    std::string text(size - 1, static_cast<char>('a' + i % 26));
    char* block = static_cast<char*>(alloc_kept(size));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
    // The text is size - 1 long, so with its NUL it fills the block exactly; size 1 is the NUL
    // alone.
    memcpy(block, text.c_str(), size);
    made.emplace_back(block, text);
  }
  for (const auto& entry : made) ASSERT_EQ(std::string(entry.first), entry.second);
  // The pointers in `made` must not be read from here on.
  release_kept_blocks();
  EXPECT_STREQ(strdup_checked("after release"), "after release");
}

}  // namespace
