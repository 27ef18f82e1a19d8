// The writes under way, on Linux: SIGINT, SIGTERM and SIGHUP end the
// program through the portable handler; every step it takes here is
// async-signal-safe (unlink, open, pwrite, ftruncate, close).
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "sys/SystemHalves.h"
#include "sys/WritesInProgress.h"

namespace mv {

bool StorePath(const char* path, StoredPath& into) {
  const size_t length = std::strlen(path);
  if (length >= PATH_MAX || length >= sizeof into.bytes) return false;
  std::memcpy(into.bytes, path, length + 1);
  return true;
}

void RemoveStoredFile(const StoredPath& path) { unlink(path.bytes); }

// Puts the old content back in place: the file keeps its inode, its other
// names and its owner, as it did before the write began.
void RestoreStoredFile(const StoredPath& path, const uint8_t* old, size_t size) {
  const int fd = open(path.bytes, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, old + done, size - done, off_t(done));
    if (n <= 0) break;
    done += size_t(n);
  }
  // A failed truncation leaves the old content with a tail of the new one;
  // a signal handler has no way left to say so.
  if (done == size && ftruncate(fd, off_t(size)) != 0) {
  }
  close(fd);
}

void WritesInProgress::InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = UndoWritesAndRaise;
  sigemptyset(&action.sa_mask);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, sig);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    // A signal ignored by whoever started the program (nohup) stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace mv
