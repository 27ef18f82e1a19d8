#pragma once
// The one way a recording file is opened, by the main window, the
// command-line companion and the library's indexer alike: the file is read
// with the guarded reader (a file changed or cut meanwhile is told, never
// a crash), the session's open action runs over it, and the outcome comes
// back as a value.
#include <functional>
#include <string>

#include "recording/Container.h"
#include "session/OpenOutcome.h"
#include "session/RecordingSession.h"
#include "session/SessionUi.h"
#include "sys/RecordingInput.h"

namespace mv {

struct OpenOptions {
  // Read the whole file before the session is touched, and keep every byte
  // to play from (the window): a file that cannot be read leaves the open
  // recording as it was. Otherwise the samples are scanned a block at a
  // time and not kept (the companion, the indexer).
  bool KeepWholeFile = false;
  // Refuse a pipe, a device or a socket at once instead of reading it (the
  // window and the indexer, which must never wait on one).
  bool RegularFilesOnly = false;
  // Called once the file has been read and just before the session takes
  // it (the window stops sounds that play the old bytes).
  std::function<void()> BeforeScan;
};

struct OpenResult {
  OpenOutcome Outcome = OpenOutcome::Unreadable;
  // Why the file could not be read (Unreadable, FileChanged); empty else.
  std::string Error;
};

// Opens `path` through `input` (made with ContainerHeaderComplete; the
// caller keeps it, for a clip's bytes, a last check that the file is
// unchanged, or its identity) and runs the session's open action over it.
// Unreadable leaves the session untouched.
OpenResult OpenRecordingFile(const std::string& path, RecordingInput& input,
                             RecordingSession& session, SessionUi& ui,
                             const OpenOptions& options = {});

}  // namespace mv
