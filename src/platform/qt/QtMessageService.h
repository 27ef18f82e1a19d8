#pragma once
// Message boxes on QMessageBox: modal, one OK button, titled with the
// application's display name. Errors carry the critical icon, the program's
// own messages none.
#include "platform/qt/MessageBoxes.h"

namespace mv {

class QtMessageService : public MessageService {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override;
  void ShowExplained(QWidget* parent, const QString& text, const QString& informative) override;
  void ShowError(QWidget* parent, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& text) override;
};

}  // namespace mv
