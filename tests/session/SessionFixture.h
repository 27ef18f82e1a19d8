#pragma once
// A session that opened an in-memory recording, with the messages and
// errors the open action showed.
#include <string>
#include <utility>
#include <vector>

#include "recgen/RecordingBuilder.h"
#include "session/RecordingSession.h"

namespace mv::testing {

struct FakeUi : SessionUi {
  std::vector<std::string> messages, errors;
  std::string informative;  // of the last explained message
  void ShowMessage(const std::string& t) override { messages.push_back(t); }
  void ShowExplainedMessage(const std::string& t, const std::string& why) override {
    messages.push_back(t);
    informative = why;
  }
  void ShowError(const std::string& t) override { errors.push_back(t); }
};

struct Opened {
  RecordingSession s;
  FakeUi ui;
  OpenOutcome outcome{};
  explicit Opened(std::vector<uint8_t> bytes, const std::string& path = "/rec/REC0001_a.wav",
                  bool whole = false) {
    s.SetReadWhole(whole);
    outcome = s.OpenRecording(path, std::move(bytes), ui);
  }
};

// The bytes of an event record with the given busy word and second
// (the other fields at the generator's defaults: 145 MHz, -80.5 dBm, NFM).
inline std::string Event(uint32_t busyWord = busy::kNoise, int second = 5) {
  EventFields f;
  f.Busy = busyWord;
  f.Second = second;
  return EventRecordBytes(f);
}

}  // namespace mv::testing
