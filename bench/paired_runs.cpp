// paired_runs: wall time and peak memory of commands run in turn, so that
// a slow spell of a shared machine falls on all of them alike.
//
//   paired_runs [-n RUNS] [-C DIR] COMMAND [ARG]... [::: COMMAND [ARG]...]...
//
// Each round runs every command once, in the order given, after one round
// that is not counted; RUNS rounds (default 21).  A command's leading
// NAME=VALUE words are added to its environment.  Commands are started
// directly (no shell), with standard output and error on /dev/null, from
// DIR when given.  For each command it prints the median and the least
// wall time, the median peak RSS (the child's own, from wait4), and the
// median over the rounds of its time over the first command's in the same
// round (a paired ratio: a slow spell of the machine cancels out).  Exit
// status 1 when a command cannot be started or fails.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct command {
  std::vector<char*> env;   // environ, then the command's own words
  std::vector<char*> argv;  // null-terminated
  std::string shown;        // the command's words, for the table
  std::vector<double> ms, rss_kib;
};

[[noreturn]] void fail(const std::string& message) {
  fprintf(stderr, "paired_runs: %s\n", message.c_str());
  exit(1);
}

std::vector<command> parse(int argc, char** argv, int* runs,
                           const char** dir) {
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; i += 2) {
    if (i + 1 >= argc) fail(std::string("missing value after ") + argv[i]);
    if (strcmp(argv[i], "-n") == 0)
      *runs = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "-C") == 0)
      *dir = argv[i + 1];
    else
      fail(std::string("unknown option ") + argv[i]);
  }
  if (*runs < 1) fail("RUNS must be at least 1");
  std::vector<command> commands;
  while (i < argc) {
    command c;
    for (char** e = environ; *e != nullptr; ++e) c.env.push_back(*e);
    for (; i < argc && strchr(argv[i], '=') != nullptr && argv[i][0] != '/';
         ++i) {
      c.env.push_back(argv[i]);
      c.shown += std::string(" ") + argv[i];
    }
    for (; i < argc && strcmp(argv[i], ":::") != 0; ++i) {
      c.argv.push_back(argv[i]);
      c.shown += std::string(" ") + argv[i];
    }
    ++i;  // the separator
    if (c.argv.empty()) fail("an empty command");
    c.env.push_back(nullptr);
    c.argv.push_back(nullptr);
    commands.push_back(std::move(c));
  }
  if (commands.empty()) fail("no command given");
  return commands;
}

void run_once(command* c, bool counted) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, c->argv[0], &actions, nullptr, c->argv.data(),
                   c->env.data()) != 0)
    fail(std::string("cannot start ") + c->argv[0]);
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) fail("wait4 failed");
  auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    fail(std::string(c->argv[0]) + " failed");
  if (!counted) return;
  c->ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  c->rss_kib.push_back(static_cast<double>(usage.ru_maxrss));
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  const char* dir = nullptr;
  std::vector<command> commands = parse(argc, argv, &runs, &dir);
  if (dir != nullptr && chdir(dir) != 0) fail(std::string("cannot enter ") + dir);
  for (int round = -1; round < runs; ++round)
    for (command& c : commands) run_once(&c, round >= 0);
  printf("%10s %10s %10s %7s  command\n", "median ms", "least ms", "RSS KiB",
         "ratio");
  for (const command& c : commands) {
    std::vector<double> ratios;
    for (size_t r = 0; r < c.ms.size(); ++r)
      ratios.push_back(c.ms[r] / commands[0].ms[r]);
    printf("%10.2f %10.2f %10.0f %7.3f %s\n", median(c.ms),
           *std::min_element(c.ms.begin(), c.ms.end()), median(c.rss_kib),
           median(ratios), c.shown.c_str());
  }
  return 0;
}
