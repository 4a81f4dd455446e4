// Files are read whole or, when large, as far as the scanner asks; what
// comes out byte by byte is the file either way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/input.h"

namespace {

struct temporary_file {
  std::string path;
  explicit temporary_file(const std::string& bytes) {
    char name[] = "/tmp/jdecls-input-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
    close(fd);
    path = name;
  }
  ~temporary_file() { unlink(path.c_str()); }
};

std::string bytes_of_size(size_t size) {
  std::string bytes;
  for (size_t i = 0; bytes.size() < size; ++i)
    bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

// Everything input_read_byte hands out, to the end.
std::string read_through() {
  std::string got;
  for (int b; (b = input_read_byte()) != INPUT_END;)
    got += static_cast<char>(b);
  return got;
}

TEST(InputFiles, SmallFilesWholeLargeOnesInPart) {
  for (size_t size : {size_t{0}, size_t{100}, INPUT_FIRST_READ,
                      INPUT_FIRST_READ + 1, size_t{300000}}) {
    SCOPED_TRACE(size);
    std::string bytes = bytes_of_size(size);
    temporary_file file(bytes);
    ASSERT_EQ(input_open(file.path.c_str()), 1);
    EXPECT_EQ(run->input.file.whole_size, size);
    EXPECT_EQ(input_whole(), size <= INPUT_FIRST_READ);
    EXPECT_EQ(read_through(), bytes);
    EXPECT_TRUE(input_whole());
    input_close();
  }
}

// Each thread holds a large file open at once: those past what may be read
// in part at once are read whole, and every thread reads its file right.
TEST(InputFiles, ManyLargeFilesOpenAtOnce) {
  const std::string bytes = bytes_of_size(100000);
  temporary_file file(bytes);
  constexpr int THREADS = 100;
  std::mutex lock;
  std::condition_variable all_open;
  int opened = 0, partial = 0, right = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&] {
      base_run own_run = {};
      run = &own_run;
      bool ok = input_open(file.path.c_str()) == 1;
      std::unique_lock<std::mutex> held(lock);
      partial += !input_whole();
      if (++opened == THREADS) all_open.notify_all();
      all_open.wait(held, [&] { return opened == THREADS; });
      held.unlock();
      bool same = ok && read_through() == bytes;
      input_close();
      held.lock();
      right += same;
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(right, THREADS);
  EXPECT_GT(partial, 0);
  EXPECT_LT(partial, THREADS);
}

// A read that fails past the first part ends the run with the system's
// reason, never as a file not found.
TEST(InputFilesDeathTest, AReadErrorPastTheFirstPartSaysWhatFailed) {
  temporary_file file(bytes_of_size(300000));
  EXPECT_EXIT(
      {
        if (input_open(file.path.c_str()) != 1 || input_whole()) exit(2);
        close(run->input.file.fd);
        read_through();
      },
      testing::ExitedWithCode(1),
      "error: Can't read source file `" + file.path + "': Bad file descriptor");
}

}  // namespace
