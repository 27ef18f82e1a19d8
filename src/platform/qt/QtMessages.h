#pragma once
// Message boxes on QMessageBox: modal, one OK button, titled with the
// application's display name. Errors carry the critical icon, the program's
// own messages none. The owner handle is the parent QWidget.
#include "platform/Messages.h"

namespace mv {

class QtMessages : public Messages {
 public:
  void ShowMessage(WindowHandle owner, const std::string& text) override;
  void ShowExplained(WindowHandle owner, const std::string& text,
                     const std::string& informative) override;
  void ShowError(WindowHandle owner, const std::string& text) override;
  bool Confirm(WindowHandle owner, const std::string& text) override;
};

}  // namespace mv
