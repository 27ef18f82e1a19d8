// What an output name stands for, on Linux: a file's identity is its
// device and inode; /dev/stdout and the like name the program's own
// descriptors.
#include <sys/stat.h>

#include "sys/OutputTargets.h"

namespace mv {
namespace {

// A descriptor number: decimal digits only, small enough for an int.
std::optional<int> Number(std::string_view digits) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::optional<FileIdentity> Identity(const struct stat& st) {
  return FileIdentity{st.st_dev, st.st_ino};
}

}  // namespace

std::optional<int> DescriptorOfName(std::string_view path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::string_view folder = prefix;
    if (path.substr(0, folder.size()) == folder) return Number(path.substr(folder.size()));
  }
  return std::nullopt;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  if (const std::optional<int> fd = DescriptorOfName(path)) return IdentityOf(*fd);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return Identity(st);
}

std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::nullopt;
  return Identity(st);
}

}  // namespace mv
