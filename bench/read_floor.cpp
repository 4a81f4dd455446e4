// read_floor: the least a run over a list of files can take, to measure
// jdecls against.  Each of N threads takes the next name itself (one
// atomic index), opens the file, reads it whole into its own buffer
// (reused, grown to the largest file it meets), and closes it; nothing is
// parsed or written.  Prints the number of files and bytes read, so that
// the reading cannot be left out.
//
//   read_floor [-j N] [--own-tables] --files0-from LIST   (N default: the CPUs)
//
// With --own-tables each thread first takes a descriptor table of its own
// (Linux's unshare(CLONE_FILES)), so that its opens and closes take no lock
// that the other threads' take; the main thread, one of the N, keeps the
// process's.  Elsewhere the option fails.
//
// LIST holds the names, each ended by a NUL, as for jdecls.  Uses only the
// standard library and POSIX calls; built by bench/compare.sh with g++
// when the benchmarks are not built.
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE 1
#endif
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct file_list {
  std::vector<std::string> names;
  std::atomic<size_t> next{0};
  std::atomic<size_t> bytes{0};
  std::atomic<int> failed{0};
  bool own_tables = false;
  std::atomic<int> tables_pending{0};  // threads yet to make their own
};

// A table of the thread's own; false where the system has none.
bool own_table() {
#if defined(__linux__) && defined(CLONE_FILES)
  return unshare(CLONE_FILES) == 0;
#else
  return false;
#endif
}

// The whole of the file into buffer: one read in the common case, the
// size taken from fstat; more reads when the file grew or reads come
// short.  Returns the bytes read, or -1.
long read_whole(const char* path, std::vector<char>* buffer) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return -1;
  }
  size_t want = static_cast<size_t>(st.st_size) + 1;
  if (buffer->size() < want) buffer->resize(want);
  size_t have = 0;
  for (;;) {
    if (have == buffer->size()) buffer->resize(buffer->size() * 2);
    ssize_t n = read(fd, buffer->data() + have, buffer->size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return -1;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  close(fd);
  return static_cast<long>(have);
}

// A thread's table is a copy of the main thread's as it is made: the main
// thread opens no file until every thread has its own.
void worker(file_list* list, bool main_thread) {
  if (list->own_tables && !main_thread) {
    if (!own_table()) {
      fprintf(stderr, "read_floor: no descriptor table of its own: %s\n",
              strerror(errno));
      exit(1);
    }
    list->tables_pending.fetch_sub(1);
  }
  while (main_thread && list->tables_pending.load() > 0) std::this_thread::yield();
  std::vector<char> buffer;
  size_t bytes = 0;
  for (;;) {
    size_t i = list->next.fetch_add(1, std::memory_order_relaxed);
    if (i >= list->names.size()) break;
    long n = read_whole(list->names[i].c_str(), &buffer);
    if (n < 0) {
      list->failed.fetch_add(1, std::memory_order_relaxed);
      continue;
    }
    bytes += static_cast<size_t>(n);
  }
  list->bytes.fetch_add(bytes, std::memory_order_relaxed);
}

int usage() {
  fputs("usage: read_floor [-j N] [--own-tables] --files0-from LIST\n",
        stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long jobs = static_cast<long>(std::thread::hardware_concurrency());
  const char* list_path = nullptr;
  bool own_tables = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-j") == 0 && i + 1 < argc) {
      char* end;
      jobs = strtol(argv[++i], &end, 10);
      if (*end != 0 || jobs < 1 || jobs > 4096) return usage();
    } else if (strcmp(argv[i], "--own-tables") == 0) {
      own_tables = true;
    } else if (strcmp(argv[i], "--files0-from") == 0 && i + 1 < argc) {
      list_path = argv[++i];
    } else {
      return usage();
    }
  }
  if (list_path == nullptr) return usage();
  if (jobs < 1) jobs = 1;

  file_list list;
  list.own_tables = own_tables;
#if !defined(__linux__) || !defined(CLONE_FILES)
  if (own_tables) {
    fputs("read_floor: no descriptor table of a thread's own here\n", stderr);
    return 1;
  }
#endif
  FILE* in = fopen(list_path, "rb");
  if (in == nullptr) {
    fprintf(stderr, "read_floor: cannot open %s\n", list_path);
    return 1;
  }
  std::string name;
  for (int ch; (ch = getc(in)) != EOF;) {
    if (ch != 0) {
      name += static_cast<char>(ch);
    } else if (!name.empty()) {
      list.names.push_back(name);
      name.clear();
    }
  }
  if (!name.empty()) list.names.push_back(name);
  fclose(in);

  std::vector<std::thread> threads;
  if (own_tables) list.tables_pending.store(static_cast<int>(jobs - 1));
  for (long t = 1; t < jobs; ++t) threads.emplace_back(worker, &list, false);
  worker(&list, true);
  for (std::thread& t : threads) t.join();

  printf("%zu files, %zu bytes\n", list.names.size(), list.bytes.load());
  if (list.failed.load() != 0) {
    fprintf(stderr, "read_floor: %d files could not be read\n",
            list.failed.load());
    return 1;
  }
  return 0;
}
