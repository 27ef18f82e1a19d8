#include "sys/WritesInProgress.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace mv {
namespace {

enum State : int { kFree, kFilling, kTemporary, kInPlace };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
  const uint8_t* old;
  size_t oldSize;
};

// A handful: the companion writes one file at a time, the windows too.
constexpr int kSlots = 8;
Slot slots[kSlots];

int Add(const char* path, int state, const uint8_t* old, size_t size) {
  const size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slots[i].path, path, length + 1);
    slots[i].old = old;
    slots[i].oldSize = size;
    slots[i].state.store(state, std::memory_order_release);
    return i;
  }
  return -1;
}

// Puts the old content back in place: the file keeps its inode, its other
// names and its owner, as it did before the write began.
void Restore(const Slot& s) {
  const int fd = open(s.path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  size_t done = 0;
  while (done < s.oldSize) {
    const ssize_t n = pwrite(fd, s.old + done, s.oldSize - done, off_t(done));
    if (n <= 0) break;
    done += size_t(n);
  }
  // A failed truncation leaves the old content with a tail of the new one;
  // a signal handler has no way left to say so.
  if (done == s.oldSize && ftruncate(fd, off_t(s.oldSize)) != 0) {
  }
  close(fd);
}

void OnSignal(int sig) {
  WritesInProgress::UndoAll();
  // End as the signal would have ended the program: a shell or a script
  // sees "killed by SIGINT", not an exit status.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void WritesInProgress::InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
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

int WritesInProgress::AddTemporary(const char* path) { return Add(path, kTemporary, nullptr, 0); }

int WritesInProgress::AddInPlace(const char* path, const uint8_t* old, size_t size) {
  return Add(path, kInPlace, old, size);
}

void WritesInProgress::Remove(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree, std::memory_order_release);
}

void WritesInProgress::UndoAll() {
  for (Slot& s : slots) {
    const int state = s.state.load(std::memory_order_acquire);
    if (state == kTemporary)
      unlink(s.path);
    else if (state == kInPlace)
      Restore(s);
  }
}

}  // namespace mv
