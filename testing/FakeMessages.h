#pragma once
// Records the message boxes instead of showing them, in the order shown;
// questions take their answers from a queue (no when it is empty, the
// boxes' default). For tests of either toolkit's windows and of the use
// cases.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Messages.h"

namespace mv {

class FakeMessages : public Messages {
 public:
  enum class Kind { Message, Error, Question };
  struct Shown {
    Kind kind;
    std::string text;
    std::string informative;
  };

  void ShowMessage(WindowHandle owner, const std::string& text) override;
  void ShowExplained(WindowHandle owner, const std::string& text,
                     const std::string& informative) override;
  void ShowError(WindowHandle owner, const std::string& text) override;
  // Answers with the next queued answer; an empty queue answers no.
  bool Confirm(WindowHandle owner, const std::string& text) override;

  void QueueAnswer(bool yes) { answers_.push_back(yes); }
  const std::vector<Shown>& All() const { return shown_; }
  std::vector<std::string> Texts() const { return TextsOf(Kind::Message); }
  std::vector<std::string> Errors() const { return TextsOf(Kind::Error); }
  std::vector<std::string> Questions() const { return TextsOf(Kind::Question); }
  void Clear() { shown_.clear(); }
  // Called as each box is shown, with the box: what the window shows
  // behind it can be looked at then.
  std::function<void(const Shown&)> WhileShown;

 private:
  std::vector<std::string> TextsOf(Kind kind) const;
  void Show(Shown shown);
  std::vector<Shown> shown_;
  std::deque<bool> answers_;
};

}  // namespace mv
