#pragma once
// Records the message boxes instead of showing them, in the order shown.
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/qt/MessageBoxes.h"

namespace mv {

class FakeMessageService : public MessageService {
 public:
  enum class Kind { Message, Error, Question };
  struct Shown {
    Kind kind;
    QString text;
    QString informative;
  };

  void ShowMessage(QWidget* parent, const QString& text) override;
  void ShowExplained(QWidget* parent, const QString& text, const QString& informative) override;
  void ShowError(QWidget* parent, const QString& text) override;
  // Answers with the next queued answer; an empty queue answers no.
  bool Confirm(QWidget* parent, const QString& text) override;
  void QueueAnswer(bool yes) { answers_.push_back(yes); }

  const std::vector<Shown>& All() const { return shown_; }
  QStringList Messages() const { return Texts(Kind::Message); }
  QStringList Errors() const { return Texts(Kind::Error); }
  QStringList Questions() const { return Texts(Kind::Question); }
  void Clear() { shown_.clear(); }
  // Called as each box is shown, with the box: what the window shows
  // behind it can be looked at then.
  std::function<void(const Shown&)> WhileShown;

 private:
  QStringList Texts(Kind kind) const;
  void Show(Shown shown);

  std::vector<Shown> shown_;
  std::deque<bool> answers_;
};

}  // namespace mv
