#include "app/win32/SystemMessages.h"

namespace mv::win {

void SystemMessages::ShowMessage(HWND owner, const std::wstring& text) {
  MessageBoxW(owner, text.c_str(), kProgramTitle, MB_OK);
}

void SystemMessages::ShowExplained(HWND owner, const std::wstring& text,
                                   const std::wstring& informative) {
  // A message box has one text: the reason goes under the message, a line
  // apart, as Qt's informative text stands under its text.
  const std::wstring both = informative.empty() ? text : text + L"\n\n" + informative;
  MessageBoxW(owner, both.c_str(), kProgramTitle, MB_OK);
}

void SystemMessages::ShowError(HWND owner, const std::wstring& text) {
  MessageBoxW(owner, text.c_str(), kProgramTitle, MB_OK | MB_ICONERROR);
}

bool SystemMessages::Confirm(HWND owner, const std::wstring& text) {
  return MessageBoxW(owner, text.c_str(), kProgramTitle,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace mv::win
