#pragma once
// The program's message boxes behind a seam so that the use cases above the
// toolkits show them in one way and tests see their texts (UTF-8). Each
// toolkit implements it once; FakeMessages records the texts.
#include <string>

#include "platform/WindowHandle.h"

namespace mv {

class Messages {
 public:
  virtual ~Messages() = default;
  // The program's own messages ("Invalid file.", "Over", "Can not RENAME"):
  // modal, an OK button, the program's name as title.
  virtual void ShowMessage(WindowHandle owner, const std::string& text) = 0;
  // The same with an informative text under it: why, and what to do.
  virtual void ShowExplained(WindowHandle owner, const std::string& text,
                             const std::string& informative) = 0;
  // An error raised by the system, which abandons the running action.
  virtual void ShowError(WindowHandle owner, const std::string& text) = 0;
  // A yes/no question before a step that cannot be undone; true for yes.
  // No is the default, so that Enter keeps what is there.
  virtual bool Confirm(WindowHandle owner, const std::string& text) = 0;
};

}  // namespace mv
