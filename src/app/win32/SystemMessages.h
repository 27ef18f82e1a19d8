#pragma once
// The program's message boxes as MessageBoxW shows them, titled with the
// program's name.
#include "app/win32/Messages.h"

namespace mv::win {

inline constexpr const wchar_t* kProgramTitle = L"moltravesco";

class SystemMessages : public Messages {
 public:
  void ShowMessage(HWND owner, const std::wstring& text) override;
  void ShowExplained(HWND owner, const std::wstring& text,
                     const std::wstring& informative) override;
  void ShowError(HWND owner, const std::wstring& text) override;
  bool Confirm(HWND owner, const std::wstring& text) override;
};

}  // namespace mv::win
