#pragma once
// Keeps the Windows program's message boxes instead of showing them, in
// the order shown; questions take their answers from a queue (no when it
// is empty, the boxes' default).
#include <deque>
#include <string>
#include <vector>

#include "app/win32/Messages.h"

namespace mv::win {

class FakeMessages : public Messages {
 public:
  enum class Kind { Message, Error, Question };
  struct Shown {
    Kind kind;
    std::wstring text;
    std::wstring informative;
  };
  void ShowMessage(HWND, const std::wstring& text) override {
    shown_.push_back({Kind::Message, text, {}});
  }
  void ShowExplained(HWND, const std::wstring& text, const std::wstring& informative) override {
    shown_.push_back({Kind::Message, text, informative});
  }
  void ShowError(HWND, const std::wstring& text) override {
    shown_.push_back({Kind::Error, text, {}});
  }
  bool Confirm(HWND, const std::wstring& text) override {
    shown_.push_back({Kind::Question, text, {}});
    if (answers_.empty()) return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
  }
  void QueueAnswer(bool yes) { answers_.push_back(yes); }
  const std::vector<Shown>& All() const { return shown_; }
  void Clear() { shown_.clear(); }

 private:
  std::vector<Shown> shown_;
  std::deque<bool> answers_;
};

}  // namespace mv::win
