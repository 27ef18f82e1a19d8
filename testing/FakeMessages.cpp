#include "testing/FakeMessages.h"

#include <utility>

namespace mv {

void FakeMessages::ShowMessage(WindowHandle, const std::string& text) {
  Show({Kind::Message, text, {}});
}

void FakeMessages::ShowExplained(WindowHandle, const std::string& text,
                                 const std::string& informative) {
  Show({Kind::Message, text, informative});
}

void FakeMessages::ShowError(WindowHandle, const std::string& text) {
  Show({Kind::Error, text, {}});
}

bool FakeMessages::Confirm(WindowHandle, const std::string& text) {
  Show({Kind::Question, text, {}});
  if (answers_.empty()) return false;
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

void FakeMessages::Show(Shown shown) {
  shown_.push_back(std::move(shown));
  if (WhileShown) WhileShown(shown_.back());
}

std::vector<std::string> FakeMessages::TextsOf(Kind kind) const {
  std::vector<std::string> texts;
  for (const Shown& shown : shown_)
    if (shown.kind == kind) texts.push_back(shown.text);
  return texts;
}

}  // namespace mv
