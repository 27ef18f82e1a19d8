#pragma once
// The window procedure of every window this program draws itself: the
// object handed to CreateWindowExW is kept in the window's user data from
// WM_NCCREATE on, and each message goes to its handler; messages before
// it (or after the object let go) get the default handling.
#include <windows.h>

namespace mv::win {

template <typename Frame>
LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, HWND Frame::*window,
                  LRESULT (Frame::*handle)(UINT, WPARAM, LPARAM)) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Frame*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->*window = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Frame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? (self->*handle)(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace mv::win
