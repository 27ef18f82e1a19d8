#include "library/LibraryWriteLock.h"

#include <chrono>
#include <thread>

#include "sys/FileSwap.h"

namespace mv {

std::string LibraryFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

LibraryLockOutcome LibraryWriteLock::Take(const std::string& libraryPath,
                                          const std::atomic<bool>* cancel,
                                          const std::function<void()>& onWaiting) {
  const std::string folder = LibraryFolderOf(ResolvedPath(libraryPath));
  bool told = false;
  for (;;) {
    int error = 0;
    if (lock_.TryTake(folder, error) != FileLockOutcome::Busy) return LibraryLockOutcome::Taken;
    if (!told && onWaiting) onWaiting();
    told = true;
    if (cancel && cancel->load()) return LibraryLockOutcome::Cancelled;
    // The other run may take minutes: looking again a few times a second
    // costs nothing and lets a cancel through soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace mv
