#include "testing/qt/FakeMessageService.h"

namespace mv {

void FakeMessageService::ShowMessage(QWidget* /*parent*/, const QString& text) {
  shown_.push_back({Kind::Message, text, {}});
}

void FakeMessageService::ShowExplained(QWidget* /*parent*/, const QString& text,
                                       const QString& informative) {
  shown_.push_back({Kind::Message, text, informative});
}

void FakeMessageService::ShowError(QWidget* /*parent*/, const QString& text) {
  shown_.push_back({Kind::Error, text, {}});
}

bool FakeMessageService::Confirm(QWidget* /*parent*/, const QString& text) {
  shown_.push_back({Kind::Question, text, {}});
  if (answers_.empty()) return false;
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

QStringList FakeMessageService::Texts(Kind kind) const {
  QStringList texts;
  for (const Shown& shown : shown_)
    if (shown.kind == kind) texts << shown.text;
  return texts;
}

}  // namespace mv
