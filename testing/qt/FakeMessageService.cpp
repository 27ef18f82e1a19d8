#include "testing/qt/FakeMessageService.h"

#include <utility>

namespace mv {

void FakeMessageService::ShowMessage(QWidget* /*parent*/, const QString& text) {
  Show({Kind::Message, text, {}});
}

void FakeMessageService::ShowExplained(QWidget* /*parent*/, const QString& text,
                                       const QString& informative) {
  Show({Kind::Message, text, informative});
}

void FakeMessageService::ShowError(QWidget* /*parent*/, const QString& text) {
  Show({Kind::Error, text, {}});
}

bool FakeMessageService::Confirm(QWidget* /*parent*/, const QString& text) {
  Show({Kind::Question, text, {}});
  if (answers_.empty()) return false;
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

void FakeMessageService::Show(Shown shown) {
  shown_.push_back(std::move(shown));
  if (WhileShown) WhileShown(shown_.back());
}

QStringList FakeMessageService::Texts(Kind kind) const {
  QStringList texts;
  for (const Shown& shown : shown_)
    if (shown.kind == kind) texts << shown.text;
  return texts;
}

}  // namespace mv
