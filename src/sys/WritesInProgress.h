#pragma once
// The writes under way, kept where a signal handler can reach them: when
// Ctrl-C, SIGTERM or a closed terminal (SIGHUP) ends the program halfway
// through a write, the handler removes the hidden temporary file, or puts
// the old content back into a file that was being written in place, and
// then ends the program with that signal's usual status.
//
// The table is fixed (no memory is taken in the handler) and every step of
// the handler is async-signal-safe: unlink, open, write, ftruncate, close.
#include <cstddef>
#include <cstdint>

namespace mv {

class WritesInProgress {
 public:
  // Installs the handlers for SIGINT, SIGTERM and SIGHUP, and ignores
  // SIGXFSZ so that a file grown past the size limit fails to be written
  // (EFBIG) like any other failed write instead of ending the program.
  static void InstallSignalHandlers();

  // A temporary file to remove; gives the slot, or -1 when the table is
  // full or the path too long (the write goes on without the safety net).
  static int AddTemporary(const char* path);
  // A file being written in place and its old content, which stays valid
  // until Remove.
  static int AddInPlace(const char* path, const uint8_t* old, size_t size);
  static void Remove(int slot);

  // What the handler does before the program ends.
  static void UndoAll();
};

}  // namespace mv
