// What a path is on Linux: stat(2) and access(2), and a non-blocking open
// for the first bytes of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "sys/FileStatus.h"

namespace mv {

int StatPath(const std::string& path, PathFacts& facts) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  facts.Kind = S_ISREG(st.st_mode)   ? PathKind::File
               : S_ISDIR(st.st_mode) ? PathKind::Folder
                                     : PathKind::Other;
  facts.Size = static_cast<int64_t>(st.st_size);
  facts.MtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  facts.Device = static_cast<uint64_t>(st.st_dev);
  facts.Inode = static_cast<uint64_t>(st.st_ino);
  return 0;
}

bool PathExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool PathWritable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

int64_t ReadFileStart(const std::string& path, uint8_t* into, size_t size) {
  // O_NOCTTY: a terminal named here never becomes the program's own.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  const ssize_t n = ::pread(fd, into, size, 0);
  ::close(fd);
  return n;
}

}  // namespace mv
