#pragma once
// Scripted file dialogs for tests of either toolkit's windows and of the
// use cases: answers are taken from a queue (an empty queue answers
// "cancel"), and every call is recorded with its request.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileDialogs.h"

namespace mv {

class FakeFileDialogs : public FileDialogs {
 public:
  enum class Kind { Open, Save };
  struct Call {
    Kind kind;
    WindowHandle owner;
    FileDialogRequest request;
  };

  // std::nullopt stands for the user cancelling.
  void QueueAnswer(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }
  const std::vector<Call>& Calls() const { return calls_; }
  size_t PendingAnswers() const { return answers_.size(); }

  std::optional<std::string> OpenFile(WindowHandle owner,
                                      const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(WindowHandle owner,
                                      const FileDialogRequest& request) override;

 private:
  std::optional<std::string> Answer(Kind kind, WindowHandle owner,
                                    const FileDialogRequest& request);
  std::deque<std::optional<std::string>> answers_;
  std::vector<Call> calls_;
};

}  // namespace mv
