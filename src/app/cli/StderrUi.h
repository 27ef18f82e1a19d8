#pragma once
// How the companion's commands show the windows' message boxes: on
// standard error. Recordings open through OpenRecordingFile, whose outcome
// decides what is written and how the run exits.
#include <string>

#include "session/OpenRecordingFile.h"
#include "session/SessionUi.h"

namespace mv {

// The windows' message boxes, on standard error, each after `prefix`.
struct StderrUi : SessionUi {
  std::string prefix;
  void ShowMessage(const std::string& text) override;
  // A limit met is said with where and how to read it all (--whole); the
  // other messages keep to their own text, as the windows' titles do.
  void ShowLimitReached(const std::string& text, const std::string& informative) override;
  void ShowError(const std::string& text) override;
  std::string HowToReadWhole() const override;
};

// Whether an open ended with a file that could not be read through.
inline bool ReadFailed(const OpenResult& r) {
  return r.Outcome == OpenOutcome::Unreadable || r.Outcome == OpenOutcome::FileChanged;
}

}  // namespace mv
