// The writes under way, on Windows. Ctrl-C reaches the program through the
// C runtime's SIGINT handler, which runs on a thread of its own while the
// write goes on; Ctrl-Break, a closed console window, a log-off and a shut
// down come to the console control handler, and end the program once it
// returns. Both remove the hidden temporary file (opened so that others
// may delete it) or put back the old content of a file written in place.
// SIGTERM is only ever raised by the program itself on Windows, and there
// is neither SIGHUP (the closed window stands for it) nor SIGXFSZ.
//
// The paths are kept as UTF-16, so that the handler neither takes memory
// nor converts text.
#include <signal.h>
#include <windows.h>

#include "sys/SystemHalves.h"
#include "sys/WritesInProgress.h"

namespace mv {
namespace {

constexpr int kPathUnits = int(sizeof(StoredPath::bytes) / sizeof(wchar_t));

const wchar_t* Wide(const StoredPath& path) { return reinterpret_cast<const wchar_t*>(path.bytes); }

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // Ctrl-C goes on to the C runtime's handler and UndoWritesAndRaise.
  if (event != CTRL_C_EVENT) WritesInProgress::UndoAll();
  return FALSE;  // the next handler, in the end the system's, ends the program
}

}  // namespace

bool StorePath(const char* path, StoredPath& into) {
  return MultiByteToWideChar(CP_UTF8, 0, path, -1, reinterpret_cast<wchar_t*>(into.bytes),
                             kPathUnits) != 0;
}

void RemoveStoredFile(const StoredPath& path) { DeleteFileW(Wide(path)); }

void RestoreStoredFile(const StoredPath& path, const uint8_t* old, size_t size) {
  const HANDLE h = CreateFileW(Wide(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  size_t done = 0;
  while (done < size) {
    DWORD wrote = 0;
    const DWORD piece = DWORD(size - done < (1u << 30) ? size - done : (1u << 30));
    if (!WriteFile(h, old + done, piece, &wrote, nullptr) || wrote == 0) break;
    done += wrote;
  }
  if (done == size) SetEndOfFile(h);
  CloseHandle(h);
}

void WritesInProgress::InstallSignalHandlers() {
  for (const int sig : {SIGINT, SIGTERM}) {
    // A signal ignored by whoever started the program stays ignored.
    if (signal(sig, UndoWritesAndRaise) == SIG_IGN) signal(sig, SIG_IGN);
  }
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace mv
