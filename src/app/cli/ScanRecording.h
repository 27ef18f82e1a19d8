#pragma once
// Opening a recording for the companion's commands: the windows' open
// action over the companion's block reader, its message boxes on standard
// error. The scan and the rename open every recording through here.
#include <string>

#include "output/sys/ScanInput.h"
#include "session/RecordingSession.h"
#include "session/SessionUi.h"

namespace mv {

// The windows' message boxes, on standard error, each after `prefix`.
struct StderrUi : SessionUi {
  std::string prefix;
  bool over = false;  // the record table filled up before the end of the file
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
};

// Opens `path` and runs the open action over it; gives false, with the
// error text, when the file could not be read or changed while it was.
bool ScanRecording(const std::string& path, ScanInput& input, RecordingSession& session,
                   SessionUi& ui, std::string& error, ScanOutcome& outcome);

}  // namespace mv
