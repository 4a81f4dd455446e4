#include "base/file_names.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/diagnostics.h"
#include "base/memory.h"

namespace {

int argument_count;
char** arguments;
int next_argument = 1;
bool last_from_list;

// One list: its descriptor and a window of its bytes.
//
//   buffer[start .. end)   read but not yet handed out
struct name_list {
  const char* path;
  int fd;
  char separator;
  char* buffer;
  size_t start, end, capacity;
  unsigned long line;  // names handed out so far, for messages
  bool at_end;
};

constexpr size_t LIST_BLOCK = 64 * 1024;
name_list* lists;
int list_count;
int current_list;

void (*waiting_hook)();

enum list_failure { NO_FAILURE, READ_FAILED, NUL_IN_LINE };
list_failure failure;
const name_list* failed_list;

// Reads more of the list, keeping buffer[start .. end) at the front.
// False at the end of the list or when the read fails (failure set).
bool read_more(name_list* list) {
  if (list->at_end) return false;
  memmove(list->buffer, list->buffer + list->start, list->end - list->start);
  list->end -= list->start;
  list->start = 0;
  if (list->end == list->capacity) {
    list->capacity *= 2;
    list->buffer =
        static_cast<char*>(realloc_checked(list->buffer, list->capacity));
  }
  pollfd ready = {list->fd, POLLIN, 0};
  for (int wait = 0; waiting_hook != nullptr && poll(&ready, 1, wait) == 0;
       wait = 10)
    waiting_hook();
  for (;;) {
    ssize_t got = read(list->fd, list->buffer + list->end,
                       list->capacity - list->end);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failure = READ_FAILED;
      failed_list = list;
    }
    if (got <= 0) {
      list->at_end = true;
      if (list->fd != 0) close(list->fd);
      return false;
    }
    list->end += static_cast<size_t>(got);
    return true;
  }
}

// The next name of one list, zero-terminated in place; none at its end.
const char* next_in_list(name_list* list) {
  size_t scanned = list->start;  // buffer[start .. scanned) holds no separator
  char* stop;
  while ((stop = static_cast<char*>(memchr(list->buffer + scanned,
                                            list->separator,
                                            list->end - scanned))) == nullptr) {
    size_t known = list->end - list->start;
    if (!read_more(list)) break;  // read_more moves start to 0
    scanned = known;
  }
  if (failure != NO_FAILURE) return nullptr;
  char* name = list->buffer + list->start;
  size_t length = stop != nullptr ? static_cast<size_t>(stop - name)
                                  : list->end - list->start;
  if (stop == nullptr && length == 0) return nullptr;  // the end
  ++list->line;
  if (list->separator != '\0' && memchr(name, '\0', length) != nullptr) {
    failure = NUL_IN_LINE;
    failed_list = list;
    return nullptr;
  }
  // A last name without its separator has room for its zero: read_more
  // grows a full buffer before it reads, so the end of a list never fills it.
  name[length] = '\0';
  list->start += length + (stop != nullptr);
  return name;
}

}  // namespace

void file_names_from_arguments(int argc, char** argv) {
  argument_count = argc;
  arguments = argv;
}

int file_names_add_list(const char* path, char separator) {
  int fd = strcmp(path, "-") == 0 ? 0 : open(path, O_RDONLY);
  if (fd < 0) return 0;
  lists = static_cast<name_list*>(
      realloc_checked(lists, sizeof(name_list) * (list_count + 1)));
  name_list* list = &lists[list_count++];
  *list = {path, fd, separator,
           static_cast<char*>(alloc_checked(LIST_BLOCK)), 0, 0, LIST_BLOCK,
           0, false};
  return 1;
}

const char* file_names_next() {
  while (next_argument < argument_count) {
    const char* name = arguments[next_argument++];
    if (name != nullptr) return name;
  }
  last_from_list = true;
  while (failure == NO_FAILURE && current_list < list_count) {
    const char* name = next_in_list(&lists[current_list]);
    if (name != nullptr) return name;
    ++current_list;
  }
  return nullptr;
}

bool file_names_last_from_list() { return last_from_list; }

void file_names_while_waiting(void (*hook)()) { waiting_hook = hook; }

bool file_names_failed() { return failure != NO_FAILURE; }

void file_names_report_failure() {
  if (failure == NUL_IN_LINE)
    report_fatal("File list `%s' holds a NUL character in line %lu",
                 failed_list->path, failed_list->line);
  report_fatal("Can't read file list `%s'", failed_list->path);
}
