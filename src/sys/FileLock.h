#pragma once
// An advisory lock that programs of this kind take on a folder while they
// write a file in it that another of them may be writing too (the
// library, which a rebuild replaces by a new file: a lock on the file
// itself would be left on the old one). Other programs ignore it; the
// lock goes with the descriptor, so a run that dies leaves none behind.
#include <string>

namespace mv {

enum class FileLockOutcome {
  Taken,
  Busy,    // another holder has it
  Failed,  // the folder could not be opened or locked (Error says why)
};

class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Takes the lock on `path` without waiting; on Taken this object holds it
  // until it is destroyed or Release()d. `error` gets the errno of Failed.
  FileLockOutcome TryTake(const std::string& path, int& error);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace mv
