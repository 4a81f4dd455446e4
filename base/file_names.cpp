#include "base/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/diagnostics.h"
#include "base/memory.h"

namespace {

int argument_count;
char** arguments;
int next_argument = 1;
bool in_lists;        // the arguments are done
bool last_from_list;  // the name handed out last came from a list or a walk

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

enum list_failure { NO_FAILURE, READ_FAILED, NUL_IN_LINE, WALK_FAILED };
list_failure failure;
const name_list* failed_list;

// ---- The walk of a directory (-r) ----------------------------------------
// The directories from the operand down to the current one, each with its
// entries that may give names (subdirectories, regular files named *.java)
// in the order their paths sort.  All the paths under an entry begin with
// its name followed by '/' when it is a directory and are its name alone
// when it is a file, so entries compared so, byte by byte, visit the paths
// in the byte order of the whole paths ("a.b/c.java" before "a/b.java").
//
//   walk_path[0 .. levels[d].length)   the path of directory d, as named

struct walk_entry {
  size_t name;  // offset in the level's names
  bool is_directory;
};

struct walk_level {
  size_t length;  // of the directory's path in walk_path
  char* names;    // the entries' names, each zero-terminated
  size_t names_size, names_capacity;
  walk_entry* entries;
  size_t count, capacity, next;
};

bool walking;
walk_level* levels;  // [0 .. depth) in use; deeper ones keep their buffers
size_t depth, level_capacity;
char* walk_path;
size_t walk_path_capacity;
char* failed_directory;
int failed_error;

void walk_fail(int error) {
  failure = WALK_FAILED;
  failed_error = error;
  failed_directory = static_cast<char*>(alloc_checked(strlen(walk_path) + 1));
  strcpy(failed_directory, walk_path);
  depth = 0;
}

// Makes room for walk_path[0 .. size).
void walk_path_room(size_t size) {
  if (size <= walk_path_capacity) return;
  walk_path_capacity = 2 * size;
  walk_path = static_cast<char*>(realloc_checked(walk_path, walk_path_capacity));
}

// Whether the path below an entry of `names` whose name is at a sorts
// before that of the entry at b.
struct entry_order {
  const char* names;
  bool operator()(const walk_entry& a, const walk_entry& b) const {
    const unsigned char* x =
        reinterpret_cast<const unsigned char*>(names + a.name);
    const unsigned char* y =
        reinterpret_cast<const unsigned char*>(names + b.name);
    while (*x == *y && *x != '\0') ++x, ++y;
    unsigned next_x = *x != '\0' ? *x : a.is_directory ? '/' : 0;
    unsigned next_y = *y != '\0' ? *y : b.is_directory ? '/' : 0;
    return next_x < next_y;
  }
};

bool is_java_name(const char* name, size_t length) {
  return length >= 5 && memcmp(name + length - 5, ".java", 5) == 0;
}

// Adds the directory whose path walk_path holds as the deepest level, its
// entries read and sorted; false, with the failure set, when it cannot be
// read.  The directory is read whole and closed at once, so that the walk
// holds no descriptor between names.
bool walk_down(size_t length) {
  if (depth == level_capacity) {
    level_capacity = level_capacity == 0 ? 8 : 2 * level_capacity;
    levels = static_cast<walk_level*>(
        realloc_checked(levels, sizeof(walk_level) * level_capacity));
    for (size_t i = depth; i < level_capacity; ++i) levels[i] = {};
  }
  walk_level* level = &levels[depth++];
  level->length = length;
  level->names_size = level->count = level->next = 0;
  DIR* directory = opendir(walk_path);
  if (directory == nullptr) {
    walk_fail(errno);
    return false;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory);
    if (entry == nullptr) {
      if (errno != 0) {
        int error = errno;
        closedir(directory);
        walk_fail(error);
        return false;
      }
      break;
    }
    const char* name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    size_t name_length = strlen(name);
    bool is_directory = entry->d_type == DT_DIR;
    bool is_file = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info;
      if (fstatat(dirfd(directory), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        continue;  // gone since it was read
      is_directory = S_ISDIR(info.st_mode);
      is_file = S_ISREG(info.st_mode);
    }
    if (!is_directory && !(is_file && is_java_name(name, name_length)))
      continue;
    if (level->names_size + name_length + 1 > level->names_capacity) {
      level->names_capacity = 2 * (level->names_size + name_length + 1);
      level->names = static_cast<char*>(
          realloc_checked(level->names, level->names_capacity));
    }
    if (level->count == level->capacity) {
      level->capacity = level->capacity == 0 ? 16 : 2 * level->capacity;
      level->entries = static_cast<walk_entry*>(
          realloc_checked(level->entries, sizeof(walk_entry) * level->capacity));
    }
    memcpy(level->names + level->names_size, name, name_length + 1);
    level->entries[level->count++] = {level->names_size, is_directory};
    level->names_size += name_length + 1;
  }
  closedir(directory);
  std::sort(level->entries, level->entries + level->count,
            entry_order{level->names});
  return true;
}

// The next file of the walk, in walk_path; none at its end or when a
// directory cannot be read (the failure set).
const char* walk_next() {
  while (depth > 0) {
    walk_level* level = &levels[depth - 1];
    if (level->next == level->count) {
      --depth;
      continue;
    }
    const walk_entry& entry = level->entries[level->next++];
    const char* name = level->names + entry.name;
    size_t name_length = strlen(name);
    size_t at = level->length;
    walk_path_room(at + 1 + name_length + 1);
    if (at == 0 || walk_path[at - 1] != '/') walk_path[at++] = '/';
    memcpy(walk_path + at, name, name_length + 1);
    if (!entry.is_directory) return walk_path;
    if (!walk_down(at + name_length)) return nullptr;
  }
  return nullptr;
}

// Whether name is a directory to walk, and then the walk begun.
bool walk_begin(const char* name) {
  struct stat info;
  if (stat(name, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  size_t length = strlen(name);
  walk_path_room(length + 1);
  memcpy(walk_path, name, length + 1);
  walk_down(length);
  return true;
}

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

void file_names_walk_directories() { walking = true; }

// The next name of the arguments or the lists, or none after the last.
static const char* next_operand() {
  while (next_argument < argument_count) {
    const char* name = arguments[next_argument++];
    if (name != nullptr) return name;
  }
  in_lists = true;
  while (failure == NO_FAILURE && current_list < list_count) {
    const char* name = next_in_list(&lists[current_list]);
    if (name != nullptr) return name;
    ++current_list;
  }
  return nullptr;
}

const char* file_names_next() {
  for (;;) {
    if (depth > 0) {
      const char* name = walk_next();
      if (name != nullptr) {
        last_from_list = true;
        return name;
      }
    }
    if (failure != NO_FAILURE) return nullptr;
    const char* name = next_operand();
    last_from_list = in_lists;
    if (name == nullptr || !walking || !walk_begin(name)) return name;
  }
}

bool file_names_last_from_list() { return last_from_list; }

void file_names_while_waiting(void (*hook)()) { waiting_hook = hook; }

bool file_names_failed() { return failure != NO_FAILURE; }

void file_names_report_failure() {
  if (failure == WALK_FAILED)
    report_fatal("Can't read directory `%s': %s", failed_directory,
                 strerror(failed_error));
  if (failure == NUL_IN_LINE)
    report_fatal("File list `%s' holds a NUL character in line %lu",
                 failed_list->path, failed_list->line);
  report_fatal("Can't read file list `%s'", failed_list->path);
}
