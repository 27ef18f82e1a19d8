// The lock on Windows: not supported yet. Only the library takes it, and
// the Windows build has no library (no SQLite); every take fails.
#include <cerrno>
#include <utility>

#include "sys/FileLock.h"

namespace mv {

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  fd_ = std::exchange(other.fd_, -1);
  return *this;
}

FileLock::~FileLock() = default;

void FileLock::Release() { fd_ = -1; }

FileLockOutcome FileLock::TryTake(const std::string&, int& error) {
  error = ENOSYS;
  return FileLockOutcome::Failed;
}

}  // namespace mv
