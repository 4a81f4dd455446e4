// sched_getaffinity, CPU_COUNT and unshare are extensions that <sched.h>
// declares only on request, in musl as in glibc.
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE 1
#endif

#include "base/platform.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#if defined(__linux__)
#include <sched.h>
#endif

int available_cpus() {
#if defined(__linux__)
  cpu_set_t set;
  // The call fails when the kernel's CPU mask is larger than cpu_set_t; the answer is then 1,
  // keeping the promise of at least one.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
#elif defined(_SC_NPROCESSORS_ONLN)
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int>(count) : 1;
#else
  return 1;
#endif
}

void give_back_pages(void* start, size_t size) {
#if defined(MADV_DONTNEED)
  long page_size = sysconf(_SC_PAGESIZE);
  uintptr_t page = page_size > 0 ? static_cast<uintptr_t>(page_size) : 4096;
  // The start rounds up and the end down, so bytes that share a page with the range survive. With
  // 4096-byte pages, start 5000 and size 10000 give [8192, 12288), one page.
  uintptr_t first = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(start) + size) & ~(page - 1);
  // A range inside one page can put end below first, and the subtraction would wrap.
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#else
  (void)start;
  (void)size;
#endif
}

int open_unnamed_file(const char* directory) {
#if defined(O_TMPFILE)
  return open(directory, O_TMPFILE | O_RDWR, 0600);
#else
  (void)directory;
  return -1;
#endif
}

// ThreadSanitizer takes a descriptor's number for one object of the
// process: the same number open in two tables would look to it like one
// descriptor used by two threads without order.  Its builds keep the
// shared table.
#if defined(__SANITIZE_THREAD__)
#define JDECLS_SHARED_TABLE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define JDECLS_SHARED_TABLE 1
#endif
#endif

bool own_descriptor_table() {
#if defined(__linux__) && defined(CLONE_FILES) && !defined(JDECLS_SHARED_TABLE)
  return unshare(CLONE_FILES) == 0;
#else
  return false;
#endif
}
