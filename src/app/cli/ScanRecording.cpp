#include "app/cli/ScanRecording.h"

#include <iostream>

namespace mv {

void StderrUi::ShowMessage(const std::string& text) {
  if (text == "Over") over = true;
  std::cerr << prefix << text << '\n';
}

void StderrUi::ShowError(const std::string& text) { std::cerr << prefix << text << '\n'; }

bool ScanRecording(const std::string& path, ScanInput& input, RecordingSession& session,
                   SessionUi& ui, std::string& error, ScanOutcome& outcome) {
  if (!input.Open(path)) {
    error = input.Error();
    return false;
  }
  outcome = session.OpenRecording(path, input.TakeView(), ui, input.Blocks());
  error = input.Error();
  return error.empty();
}

}  // namespace mv
