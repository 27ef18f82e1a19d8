#include "testing/FakeFileDialogs.h"

namespace mv {

std::optional<std::string> FakeFileDialogs::OpenFile(WindowHandle owner,
                                                     const FileDialogRequest& request) {
  return Answer(Kind::Open, owner, request);
}

std::optional<std::string> FakeFileDialogs::SaveFile(WindowHandle owner,
                                                     const FileDialogRequest& request) {
  return Answer(Kind::Save, owner, request);
}

std::optional<std::string> FakeFileDialogs::Answer(Kind kind, WindowHandle owner,
                                                   const FileDialogRequest& request) {
  calls_.push_back({kind, owner, request});
  if (answers_.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

}  // namespace mv
