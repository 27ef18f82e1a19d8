#pragma once
// A session that opened an in-memory recording, with the messages and
// errors the open action showed.
#include <string>
#include <utility>
#include <vector>

#include "app/RecordingSession.h"

namespace mv::testing {

struct FakeUi : SessionUi {
  std::vector<std::string> messages, errors;
  void ShowMessage(const std::string& t) override { messages.push_back(t); }
  void ShowError(const std::string& t) override { errors.push_back(t); }
};

struct Opened {
  RecordingSession s;
  FakeUi ui;
  ScanOutcome outcome{};
  explicit Opened(std::vector<uint8_t> bytes, const std::string& path = "/rec/REC0001_a.wav") {
    outcome = s.OpenRecording(path, std::move(bytes), ui);
  }
};

}  // namespace mv::testing
