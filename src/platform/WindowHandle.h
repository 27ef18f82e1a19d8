#pragma once
// The window a dialog or a message box belongs to, as the toolkit knows it
// (a QWidget*, an HWND), handed through the toolkit-free layers untouched.
namespace mv {

struct WindowHandle {
  void* Native = nullptr;
};

}  // namespace mv
