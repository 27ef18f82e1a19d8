#pragma once
// The program's message boxes as MessageBoxW shows them, titled with the
// program's name; texts in UTF-8, the owner handle an HWND.
#include <windows.h>

#include "platform/Messages.h"

namespace mv::win {

inline constexpr const wchar_t* kProgramTitle = L"moltravesco";

class SystemMessages : public Messages {
 public:
  void ShowMessage(WindowHandle owner, const std::string& text) override;
  void ShowExplained(WindowHandle owner, const std::string& text,
                     const std::string& informative) override;
  void ShowError(WindowHandle owner, const std::string& text) override;
  bool Confirm(WindowHandle owner, const std::string& text) override;
};

}  // namespace mv::win
