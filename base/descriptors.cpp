#include "base/descriptors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/diagnostics.h"
#include "base/output.h"

namespace {
const char* output_name;  // the -o operand, or none
bool have_identity;       // the -o file is a regular file: the two below
dev_t identity_device;
ino_t identity_inode;
}  // namespace

static bool is_closed(int fd) {
  return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

void open_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (!is_closed(fd)) continue;
    // The lowest free number is taken, and the ones below fd are open.  A
    // closed 1 gets the root directory, read-only: the report is not
    // written to it, and -o /dev/stdout, which reopens it, fails to open as
    // it did while 1 was closed.
    int got = fd == 1   ? open("/", O_RDONLY | O_DIRECTORY)
              : fd == 0 ? open("/dev/null", O_RDONLY)
                        : open("/dev/null", O_WRONLY);
    if (got >= 0 && got != fd) close(got);
    if (fd == 1) output_stream = -1;
  }
}

static void record_identity(const struct stat& info) {
  have_identity = S_ISREG(info.st_mode);
  identity_device = info.st_dev;
  identity_inode = info.st_ino;
}

void output_identity_from_path(const char* output_path) {
  output_name = output_path;
  struct stat info;
  if (output_path != nullptr ? stat(output_path, &info) == 0
                             : fstat(1, &info) == 0)
    record_identity(info);
}

void output_identity_from_descriptor(int fd) {
  struct stat info;
  if (output_name != nullptr && fstat(fd, &info) == 0) record_identity(info);
}

static bool is_identity(const struct stat& info) {
  return info.st_dev == identity_device && info.st_ino == identity_inode;
}

bool is_output_file(const char* source) {
  if (!have_identity) return false;
  struct stat info;
  return stat(source, &info) == 0 && is_identity(info);
}

void report_output_as_input(const char* source) {
  output_abandon();
  if (output_name == nullptr)
    report_fatal("%s: input file is output file", source);
  report_fatal("Output file `%s' is also an input", output_name);
}

void refuse_output_as_input(const char* source) {
  if (is_output_file(source)) report_output_as_input(source);
}

void refuse_list_as_output(const char* path) {
  if (!have_identity) return;
  struct stat info;
  bool same = strcmp(path, "-") == 0 ? fstat(0, &info) == 0 && is_identity(info)
                                     : is_output_file(path);
  if (same) report_output_as_input(path);
}
