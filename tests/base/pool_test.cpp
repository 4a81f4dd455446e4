// The scratch pool keeps finished texts in place and whole; after a file
// its memory and that of the kept blocks serve the next file.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/memory.h"

namespace {

char* build_text(const std::string& text) {
  for (char c : text) scratch_pool_add_byte(c);
  scratch_pool_add_byte(0);
  return scratch_pool_finish();
}

class ScratchPool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { scratch_pool_init(); }
};

TEST_F(ScratchPool, ObjectLongerThanAChunkStaysContiguous) {
  std::string long_text(100000, 'x');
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
  for (const auto& entry : made) ASSERT_EQ(std::string(entry.first), entry.second);
}

TEST_F(ScratchPool, EmptyObjectIsJustItsTerminator) {
  char* first = build_text("");
  char* second = build_text("b");
  EXPECT_EQ(first[0], '\0');
  EXPECT_STREQ(second, "b");
}

// What one file makes: pool texts and kept blocks, mostly small, a few of
// them larger than a chunk, all checked whole at the end.  Returns the
// first pool text and the first kept block.
std::pair<char*, char*> make_a_file(int seed) {
  std::vector<std::pair<char*, std::string>> made;
  char* first_kept = nullptr;
  for (int i = 0; i < 20000; ++i) {
    std::string text = "file" + std::to_string(seed) + "text" + std::to_string(i);
    if (i % 5000 == 4999) text += std::string(100000, 'k');
    made.emplace_back(build_text(text), text);
    char* kept = kept_text_copy(text.c_str());
    if (first_kept == nullptr) first_kept = kept;
    made.emplace_back(kept, text);
  }
  for (const auto& entry : made) EXPECT_EQ(std::string(entry.first), entry.second);
  return {made[0].first, first_kept};
}

size_t heap_in_use() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

TEST_F(ScratchPool, EachFileReusesTheMemoryOfTheOneBefore) {
  release_file_memory();
  std::pair<char*, char*> first = make_a_file(0);
  release_file_memory();
  size_t after_one = heap_in_use();
  for (int file = 1; file <= 10; ++file) {
    std::pair<char*, char*> again = make_a_file(file);
    EXPECT_EQ(again.first, first.first) << "the pool starts again at its first object";
    EXPECT_EQ(again.second, first.second) << "the kept chunks are carved again";
    release_file_memory();
  }
  // Spare chunks stay for the next file; nothing else does.
  EXPECT_LE(heap_in_use(), after_one);
}

// Room whose size overflows once the object and the chunk's header are
// added must end the run as memory that ran out, not wrap to a small chunk
// (it never reaches the allocator).
TEST_F(ScratchPool, RoomBeyondAnySizeExhaustsMemory) {
  scratch_pool_add_byte('x');
  EXPECT_EXIT(scratch_pool_reserve(SIZE_MAX - 8), ::testing::ExitedWithCode(1),
              "virtual memory exhausted");
  scratch_pool_add_byte(0);
  EXPECT_STREQ(scratch_pool_finish(), "x");
}

TEST(StrdupChecked, CopiesIntoANewBlock) {
  const char* empty = "";
  char* copy = kept_text_copy(empty);
  EXPECT_NE(copy, empty);
  EXPECT_EQ(copy[0], '\0');
  char* word = kept_text_copy("main");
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
    memcpy(block, text.c_str(), size);
    made.emplace_back(block, text);
  }
  for (const auto& entry : made) ASSERT_EQ(std::string(entry.first), entry.second);
  release_file_memory();
  EXPECT_STREQ(kept_text_copy("after release"), "after release");
}

// The scanner writes whole sixteen-byte blocks into a text's slack before
// ending it: the slack must lie inside the chunk (the address sanitizer
// sees a write past its end), and the next block may take it.
TEST(KeptBlocks, SlackIsWritableAndTakenByTheNextBlock) {
  std::vector<std::pair<char*, std::string>> made;
  for (int i = 0; i < 30000; ++i) {
    size_t size = i % 1000 == 999 ? 40000 : i % 29 + 1;
    std::string text(size - 1, static_cast<char>('A' + i % 26));
    char* block = static_cast<char*>(alloc_kept(size, 16));
    memset(block, '#', size + 16);
    memcpy(block, text.c_str(), size);
    made.emplace_back(block, text);
  }
  for (const auto& entry : made) ASSERT_EQ(std::string(entry.first), entry.second);
  char* a = static_cast<char*>(alloc_kept(8, 16));
  char* b = static_cast<char*>(alloc_kept(8));
  EXPECT_EQ(b, a + 8) << "the slack is no part of the block";
  release_file_memory();
}


// A block given back serves the next request it holds, from any thread:
// the smallest free one, of a power of two of at least the size asked;
// past the largest size a block is just what was asked.  (Only this test
// takes blocks of a megabyte or more.)
TEST(SharedBlocks, TheSmallestFreeBlockThatHoldsTheSizeServesAnyThread) {
  size_t four, two, capacity;
  char* a = static_cast<char*>(take_shared_block(3 << 20, &four));
  char* b = static_cast<char*>(take_shared_block((1 << 20) + 1, &two));
  EXPECT_EQ(four, size_t{4} << 20);
  EXPECT_EQ(two, size_t{2} << 20);
  memset(a, 'a', four);
  memset(b, 'b', two);
  give_shared_block(a, four);
  give_shared_block(b, two);
  void* c = take_shared_block((1 << 20) + 1, &capacity);
  EXPECT_EQ(c, b);
  EXPECT_EQ(capacity, two);
  void* d = take_shared_block((1 << 20) + 1, &capacity);
  EXPECT_EQ(d, a) << "no smaller block is free";
  EXPECT_EQ(capacity, four);
  give_shared_block(c, two);
  give_shared_block(d, four);
  void* taken = nullptr;
  std::thread other([&taken] {
    size_t size;
    taken = take_shared_block(3 << 20, &size);
    give_shared_block(taken, size);
  });
  other.join();
  EXPECT_EQ(taken, a);
  size_t past = SHARED_BLOCK_MAX + 1;
  char* e = static_cast<char*>(take_shared_block(past, &capacity));
  EXPECT_EQ(capacity, past);
  memset(e, 'e', past);
  give_shared_block(e, capacity);
}

}  // namespace
