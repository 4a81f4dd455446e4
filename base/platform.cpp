// sched_getaffinity and CPU_COUNT are extensions that <sched.h> declares
// only on request, in musl as in glibc.
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE 1
#endif

#include "base/platform.h"

#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__)
#include <sched.h>
#endif
// Read after <unistd.h>, which defines __GLIBC__ on glibc.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int available_cpus() {
#if defined(__linux__)
  cpu_set_t set;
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

void tune_allocator() {
#if defined(__GLIBC__)
  // Blocks of 64 KB and more (a large file's input, the pool's further
  // chunks) are mapped for themselves and given back to the system when
  // the file is done.  Left to itself the allocator raises this bound
  // after each such block, and every worker's heap then keeps the most it
  // ever needed, so memory grew with the number of files.  musl's and
  // macOS's allocators map large blocks and give them back on their own.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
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
