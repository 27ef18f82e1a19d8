#pragma once
// The program's message boxes behind a seam so that tests can see them.
// QtMessageService is the real one, FakeMessageService records the texts.
#include <QString>

class QWidget;

namespace mv {

class MessageService {
 public:
  virtual ~MessageService() = default;
  // The program's own messages ("Invalid file.", "Over", "Can not RENAME"):
  // modal, an OK button, the application's name as title.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // The same with an informative text under it: why, and what to do.
  virtual void ShowExplained(QWidget* parent, const QString& text, const QString& informative) {
    (void)informative;
    ShowMessage(parent, text);
  }
  // The general error handler's box for an error raised by the platform,
  // which abandons the running action.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // A yes/no question before a step that cannot be undone; true for yes.
  // No is the default, so that Enter keeps what is there.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
};

}  // namespace mv
