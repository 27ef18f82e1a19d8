#include "app/win32/SystemMessages.h"

#include "app/win32/SystemFileDialogs.h"
#include "sys/WideText.h"

namespace mv::win {

void SystemMessages::ShowMessage(WindowHandle owner, const std::string& text) {
  MessageBoxW(WindowOf(owner), WideFromUtf8(text).c_str(), kProgramTitle, MB_OK);
}

void SystemMessages::ShowExplained(WindowHandle owner, const std::string& text,
                                   const std::string& informative) {
  // A message box has one text: the reason goes under the message, a line
  // apart, as Qt's informative text stands under its text.
  const std::string both = informative.empty() ? text : text + "\n\n" + informative;
  MessageBoxW(WindowOf(owner), WideFromUtf8(both).c_str(), kProgramTitle, MB_OK);
}

void SystemMessages::ShowError(WindowHandle owner, const std::string& text) {
  MessageBoxW(WindowOf(owner), WideFromUtf8(text).c_str(), kProgramTitle, MB_OK | MB_ICONERROR);
}

bool SystemMessages::Confirm(WindowHandle owner, const std::string& text) {
  return MessageBoxW(WindowOf(owner), WideFromUtf8(text).c_str(), kProgramTitle,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace mv::win
