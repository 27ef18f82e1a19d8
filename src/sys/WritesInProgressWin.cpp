// The writes under way, on Windows. Ctrl-C reaches the program through the
// C runtime's SIGINT handler, which runs on a thread of its own while the
// write goes on; Ctrl-Break, a closed console window, a log-off and a shut
// down come to the console control handler, and end the program once it
// returns. Both remove the hidden temporary file (opened so that others
// may delete it) or put back the old content of a file written in place.
// SIGTERM is only ever raised by the program itself on Windows, and there
// is neither SIGHUP (the closed window stands for it) nor SIGXFSZ.
//
// The table is fixed and holds the paths as UTF-16, so that the handler
// neither takes memory nor converts text.
#include <signal.h>
#include <windows.h>

#include <atomic>

#include "sys/WritesInProgress.h"

namespace mv {
namespace {

enum State : int { kFree, kFilling, kTemporary, kInPlace };

// Long enough for any path the program writes (UTF-16 units, with the zero).
constexpr int kPathUnits = 4096;

struct Slot {
  std::atomic<int> state{kFree};
  wchar_t path[kPathUnits];
  const uint8_t* old;
  size_t oldSize;
};

constexpr int kSlots = 8;
Slot slots[kSlots];

int Add(const char* path, int state, const uint8_t* old, size_t size) {
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, slots[i].path, kPathUnits) == 0) {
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

void Restore(const Slot& s) {
  const HANDLE h = CreateFileW(s.path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  size_t done = 0;
  while (done < s.oldSize) {
    DWORD wrote = 0;
    const DWORD piece = DWORD(s.oldSize - done < (1u << 30) ? s.oldSize - done : (1u << 30));
    if (!WriteFile(h, s.old + done, piece, &wrote, nullptr) || wrote == 0) break;
    done += wrote;
  }
  if (done == s.oldSize) SetEndOfFile(h);
  CloseHandle(h);
}

void OnSignal(int sig) {
  WritesInProgress::UndoAll();
  // End as the signal would have ended the program.
  signal(sig, SIG_DFL);
  raise(sig);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // Ctrl-C goes on to the C runtime's handler and OnSignal.
  if (event != CTRL_C_EVENT) WritesInProgress::UndoAll();
  return FALSE;  // the next handler, in the end the system's, ends the program
}

}  // namespace

void WritesInProgress::InstallSignalHandlers() {
  for (const int sig : {SIGINT, SIGTERM}) {
    // A signal ignored by whoever started the program stays ignored.
    if (signal(sig, OnSignal) == SIG_IGN) signal(sig, SIG_IGN);
  }
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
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
      DeleteFileW(s.path);
    else if (state == kInPlace)
      Restore(s);
  }
}

}  // namespace mv
