// Swapping a file in on Linux: mkstemp(3), fchmod(2), fsync(2), rename(2)
// and unlink(2); a new file written whole under a name of its own:
// mkostemp(3).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "sys/FileReplace.h"
#include "sys/FileSwap.h"
#include "sys/WritesInProgress.h"

namespace mv {
namespace {

int Flush(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

std::string ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  return path;
}

int CreateUniqueFile(std::string& pattern, const std::string& permissionsOf) {
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return errno;
  struct stat old {};
  ::fchmod(fd, ::stat(permissionsOf.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644);
  ::close(fd);
  return 0;
}

int WriteUniqueFile(std::string& pattern, std::span<const uint8_t> bytes) {
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  const int slot = WritesInProgress::AddTemporary(pattern.c_str());
  int error = WriteToDescriptor(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(pattern.c_str());
  WritesInProgress::Remove(slot);
  return error;
}

int WriteUniqueFileStreamed(std::string& pattern, const ContentSource& source) {
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  const int slot = WritesInProgress::AddTemporary(pattern.c_str());
  int error = 0;
  const bool made = source([&](std::span<const uint8_t> piece) {
    error = WriteToDescriptor(fd, piece);
    return error == 0;
  });
  if (error == 0 && !made) error = ECANCELED;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(pattern.c_str());
  WritesInProgress::Remove(slot);
  return error;
}

int FlushFileToDisk(const std::string& path) { return Flush(path, O_RDONLY); }

int FlushFolderToDisk(const std::string& folder) { return Flush(folder, O_RDONLY | O_DIRECTORY); }

int RenameOver(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void RemoveName(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace mv
