// The table of writes under way, the same on every system: a slot is
// claimed with one atomic step, filled, then published, so that a handler
// that interrupts the filling never reads half a path.
#include "sys/WritesInProgress.h"

#include <atomic>
#include <csignal>

#include "sys/SystemHalves.h"

namespace mv {
namespace {

enum State : int { kFree, kFilling, kTemporary, kInPlace };

struct Slot {
  std::atomic<int> state{kFree};
  StoredPath path;
  const uint8_t* old;
  size_t oldSize;
};

// A handful: the companion writes one file at a time, the windows too.
constexpr int kSlots = 8;
Slot slots[kSlots];

int Add(const char* path, int state, const uint8_t* old, size_t size) {
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    if (!StorePath(path, slots[i].path)) {
      slots[i].state.store(kFree, std::memory_order_release);
      return -1;  // too long: the write goes on without the safety net
    }
    slots[i].old = old;
    slots[i].oldSize = size;
    slots[i].state.store(state, std::memory_order_release);
    return i;
  }
  return -1;
}

}  // namespace

void UndoWritesAndRaise(int sig) {
  WritesInProgress::UndoAll();
  // End as the signal would have ended the program: a shell or a script
  // sees "killed by SIGINT", not an exit status.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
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
      RemoveStoredFile(s.path);
    else if (state == kInPlace)
      RestoreStoredFile(s.path, s.old, s.oldSize);
  }
}

}  // namespace mv
