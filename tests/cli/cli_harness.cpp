#include "cli_harness.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A fresh directory of its own under the system's temporary directory.
std::string make_temp_dir() {
  std::string pattern =
      (fs::temp_directory_path() / "jdecls-cli-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern itself, so pattern holds the real name afterwards. On
  // failure the empty string tells the caller to stop.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a directory like " << pattern;
    return {};
  }
  return pattern;
}

void write_file(const std::string& path, const std::string& bytes) {
  // A path such as dir/x.java also creates dir, so a case needs no separate entry for a directory.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as the empty string, the same as an empty file.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool path_exists(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a symbolic link counts as existing even when its target is
  // missing.
  return lstat(path.c_str(), &info) == 0;
}

// Reads a pipe to its end on its own thread, so that a child writing much to
// both pipes never blocks.
std::thread drain(int fd, std::string* into) {
  return std::thread([fd, into] {
    char buffer[65536];
    ssize_t got;
    // read returns 0 once every writing end of the pipe is closed, so the parent has to close its
    // own copy or this loop never ends.
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
      into->append(buffer, static_cast<size_t>(got));
    close(fd);
  });
}

void remove_tree(const std::string& dir) {
  std::error_code error;
  fs::remove_all(dir, error);
  if (error) ADD_FAILURE() << "cannot remove " << dir << ": " << error.message();
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitizer_build = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The test is nested because a compiler without __has_feature could not parse the call in the
// #elif line.
constexpr bool sanitizer_build = true;
#else
constexpr bool sanitizer_build = false;
#endif
#else
constexpr bool sanitizer_build = false;
#endif

void run_cli_case(const cli_case& c) {
  SCOPED_TRACE(c.name);
  // The sanitizers' shadow memory needs more address space than any limit
  // a case sets.  A case that must succeed within its limit still runs
  // there, without it, so the sanitizers see the same input; a case that
  // needs the limit to fail cannot.
  long address_space_limit = c.address_space_limit;
  if (address_space_limit != 0 && sanitizer_build) {
    if (c.expected_status != 0)
      GTEST_SKIP() << "address space limits do not work under the sanitizers";
    address_space_limit = 0;
  }
  // LeakSanitizer needs descriptors of its own at the end of a run, so a
  // case that leaves the tool none is for the plain builds.
  if (c.descriptor_limit != 0 && c.descriptor_limit < 8 && sanitizer_build)
    GTEST_SKIP() << "so low a descriptor limit leaves the sanitizers none";
  // A program that ends without reading all its input must not take the
  // test down with SIGPIPE; the program itself gets the default back.
  signal(SIGPIPE, SIG_IGN);
  if (!c.unreadable_directories.empty() && geteuid() == 0)
    GTEST_SKIP() << "no mode keeps the superuser out of a directory";
  std::string dir = make_temp_dir();
  ASSERT_FALSE(dir.empty());
  for (const auto& file : c.files) write_file(dir + "/" + file.first, file.second);
  for (const auto& made : c.directories) fs::create_directories(dir + "/" + made);
  for (const auto& closed : c.unreadable_directories)
    ASSERT_EQ(chmod((dir + "/" + closed).c_str(), 0), 0);
  for (const auto& link : c.symlinks)
    ASSERT_EQ(symlink(link.second.c_str(), (dir + "/" + link.first).c_str()), 0);
  for (const auto& link : c.hard_links)
    ASSERT_EQ(::link((dir + "/" + link.second).c_str(), (dir + "/" + link.first).c_str()), 0);

  for (const auto& late : c.late_pipes)
    ASSERT_EQ(mkfifo((dir + "/" + late.first).c_str(), 0644), 0);

  int in_pipe[2], out_pipe[2], err_pipe[2];
  ASSERT_EQ(pipe(in_pipe), 0);
  ASSERT_EQ(pipe(out_pipe), 0);
  ASSERT_EQ(pipe(err_pipe), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    signal(SIGPIPE, SIG_DFL);
    if (c.stdout_path.empty()) {
      dup2(out_pipe[1], 1);
    } else {
      int fd = open(c.stdout_path.c_str(),
                    O_WRONLY | O_CREAT | (c.stdout_append ? O_APPEND : O_TRUNC),
                    0644);
      if (fd < 0) _exit(127);
      dup2(fd, 1);
    }
    dup2(c.merge_stderr ? 1 : err_pipe[1], 2);
    if (!c.stdin_path.empty()) {
      int fd = open(c.stdin_path.c_str(), O_RDONLY);
      if (fd < 0) _exit(127);
      dup2(fd, 0);
      close(fd);
    } else {
      dup2(in_pipe[0], 0);
    }
    if (address_space_limit != 0) {
      struct rlimit limit;
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(address_space_limit);
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    if (c.descriptor_limit != 0) {
      struct rlimit limit;
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(c.descriptor_limit);
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
    }
    close(in_pipe[0]); close(in_pipe[1]);
    close(out_pipe[0]); close(out_pipe[1]);
    close(err_pipe[0]); close(err_pipe[1]);
    std::string binary = c.binary.empty() ? JDECLS_BINARY : c.binary;
    std::string name = fs::path(binary).filename().string();
    for (int fd : c.closed_descriptors) close(fd);
    // Under a descriptor limit the tool gets none but its standard ones,
    // whatever this process inherited.
    if (c.descriptor_limit != 0)
      for (int fd = 3; fd < 4096; ++fd) close(fd);
    std::vector<char*> argv;
    argv.push_back(name.data());
    for (const auto& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  std::thread in_writer([&c, fd = in_pipe[1]] {
    const char* bytes = c.stdin_bytes.data();
    size_t left = c.stdin_bytes.size();
    ssize_t done;
    while (left > 0 && (done = write(fd, bytes, left)) > 0) {
      bytes += done;
      left -= static_cast<size_t>(done);
    }
    close(fd);
  });
  // A writer opens its pipe only while a reader holds it (an open that does
  // not wait), after a pause, and gives up once the tool has ended.
  std::atomic<bool> ended{false};
  std::vector<std::thread> late_writers;
  for (const auto& late : c.late_pipes)
    late_writers.emplace_back([&ended, &late, path = dir + "/" + late.first] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      int fd;
      while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && !ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (fd < 0) return;
      fcntl(fd, F_SETFL, 0);
      (void)!write(fd, late.second.data(), late.second.size());
      close(fd);
    });
  std::string out, err;
  std::thread out_reader = drain(out_pipe[0], &out);
  std::thread err_reader = drain(err_pipe[0], &err);
  int status = 0;
  waitpid(child, &status, 0);
  ended = true;
  for (std::thread& writer : late_writers) writer.join();
  in_writer.join();
  out_reader.join();
  err_reader.join();

  EXPECT_TRUE(WIFEXITED(status)) << "the tool did not exit normally";
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), c.expected_status);
  }
  EXPECT_EQ(out, c.expected_stdout);
  if (c.stderr_ends_in_reason) {
    EXPECT_EQ(err.substr(0, c.expected_stderr.size()), c.expected_stderr);
    EXPECT_GT(err.size(), c.expected_stderr.size() + 1) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  } else {
    EXPECT_EQ(err, c.expected_stderr);
  }
  for (const auto& path : c.must_exist)
    EXPECT_TRUE(path_exists(dir + "/" + path)) << path << " should exist";
  for (const auto& path : c.must_not_exist)
    EXPECT_FALSE(path_exists(dir + "/" + path)) << path << " should not exist";
  for (const auto& file : c.expected_files)
    EXPECT_EQ(read_file(dir + "/" + file.first), file.second) << file.first;
  for (const auto& closed : c.unreadable_directories)
    chmod((dir + "/" + closed).c_str(), 0755);
  remove_tree(dir);
}

void run_cli_cases(const std::vector<cli_case>& cases) {
  // A failed ASSERT returns from run_cli_case alone, so the later cases still run.
  for (const auto& c : cases) run_cli_case(c);
}

std::string read_source_tree_file(const std::string& relative_path) {
  return read_file(std::string(JDECLS_SOURCE_DIR) + "/" + relative_path);
}
