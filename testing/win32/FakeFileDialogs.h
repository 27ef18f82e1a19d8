#pragma once
// Answers the Windows program's file dialogs from a queue instead of
// showing them, and keeps what each was asked.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/win32/FileDialogs.h"

namespace mv::win {

class FakeFileDialogs : public FileDialogs {
 public:
  struct Asked {
    bool save;
    FileDialogRequest request;
  };
  // The next dialog chooses `path`; an empty queue cancels.
  void QueueAnswer(std::wstring path) { answers_.push_back(std::move(path)); }
  std::optional<std::wstring> OpenFile(HWND, const FileDialogRequest& request) override {
    return Answer(false, request);
  }
  std::optional<std::wstring> SaveFile(HWND, const FileDialogRequest& request) override {
    return Answer(true, request);
  }
  const std::vector<Asked>& All() const { return asked_; }

 private:
  std::optional<std::wstring> Answer(bool save, const FileDialogRequest& request) {
    asked_.push_back({save, request});
    if (answers_.empty()) return std::nullopt;
    std::wstring path = answers_.front();
    answers_.pop_front();
    return path;
  }

  std::deque<std::wstring> answers_;
  std::vector<Asked> asked_;
};

}  // namespace mv::win
