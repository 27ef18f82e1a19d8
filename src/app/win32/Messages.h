#pragma once
// The program's message boxes behind a seam so that tests see their texts.
// SystemMessages is the real one (MessageBoxW).
#include <windows.h>

#include <string>

namespace mv::win {

class Messages {
 public:
  virtual ~Messages() = default;
  // The program's own messages ("Invalid file.", "Over", "Can not RENAME"):
  // modal, an OK button, the program's name as title.
  virtual void ShowMessage(HWND owner, const std::wstring& text) = 0;
  // The same with an informative text under it: why, and what to do.
  virtual void ShowExplained(HWND owner, const std::wstring& text,
                             const std::wstring& informative) = 0;
  // An error raised by the system, which abandons the running action.
  virtual void ShowError(HWND owner, const std::wstring& text) = 0;
  // A yes/no question before a step that cannot be undone; No is the
  // default, so that Enter keeps what is there.
  virtual bool Confirm(HWND owner, const std::wstring& text) = 0;
};

}  // namespace mv::win
