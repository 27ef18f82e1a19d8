#pragma once
// One writer of a library at a time: an indexing run and a rebuild of the
// same library take turns. A rebuild puts a new file in the library's
// place; an indexing run that wrote to the old file meanwhile would see its
// work vanish with it, so each waits for the other to end. The lock is on
// the library's folder (the one thing a rebuild does not replace).
#include <atomic>
#include <functional>
#include <string>

#include "sys/FileLock.h"

namespace mv {

// The folder part of a library's path ("." for a bare name): where the
// lock is taken and a rebuild makes its new file.
std::string LibraryFolderOf(const std::string& path);

enum class LibraryLockOutcome {
  Taken,      // held until the object goes
  Cancelled,  // `cancel` was set while waiting
};

class LibraryWriteLock {
 public:
  // Waits until no other run writes the library at `libraryPath` (a link
  // followed to its file), calling `onWaiting` once when it has to wait.
  // A folder that cannot be locked at all (a file system without locks)
  // is written without the lock, as before locks existed.
  LibraryLockOutcome Take(const std::string& libraryPath, const std::atomic<bool>* cancel,
                          const std::function<void()>& onWaiting);

 private:
  FileLock lock_;
};

}  // namespace mv
