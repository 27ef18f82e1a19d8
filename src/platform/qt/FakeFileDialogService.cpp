#include "platform/qt/FakeFileDialogService.h"

namespace mv {

std::optional<QString> FakeFileDialogService::OpenFile(QWidget* parent, const Options& options) {
  return Answer(Kind::Open, parent, options);
}

std::optional<QString> FakeFileDialogService::SaveFile(QWidget* parent, const Options& options) {
  return Answer(Kind::Save, parent, options);
}

std::optional<QString> FakeFileDialogService::Answer(Kind kind, QWidget* parent, const Options& options) {
  calls_.push_back({kind, parent, options});
  if (answers_.empty()) return std::nullopt;
  std::optional<QString> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

}  // namespace mv
