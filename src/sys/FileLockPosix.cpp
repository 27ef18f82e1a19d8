// The lock on Linux: flock(2) on a descriptor opened read-only (a folder
// can be opened no other way), which conflicts with every other open
// description, in this process or another.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "sys/FileLock.h"

namespace mv {

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

FileLockOutcome FileLock::TryTake(const std::string& path, int& error) {
  Release();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    return FileLockOutcome::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? FileLockOutcome::Busy : FileLockOutcome::Failed;
  }
  fd_ = fd;
  return FileLockOutcome::Taken;
}

}  // namespace mv
