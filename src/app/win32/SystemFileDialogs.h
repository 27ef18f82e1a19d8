#pragma once
// The common file dialogs (GetOpenFileNameW, GetSaveFileNameW): UTF-16
// paths of any length the dialog gives, the filter's pairs as the system
// wants them. Paths and texts cross as UTF-8; the owner handle is the
// owner window's HWND.
#include <windows.h>

#include "platform/FileDialogs.h"

namespace mv::win {

class SystemFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> OpenFile(WindowHandle owner,
                                      const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(WindowHandle owner,
                                      const FileDialogRequest& request) override;
};

// The handle of a window for the services, and back.
inline WindowHandle HandleOf(HWND window) { return WindowHandle{window}; }
inline HWND WindowOf(WindowHandle handle) { return static_cast<HWND>(handle.Native); }

}  // namespace mv::win
