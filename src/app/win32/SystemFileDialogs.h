#pragma once
// The common file dialogs (GetOpenFileNameW, GetSaveFileNameW): UTF-16
// paths of any length the dialog gives, the filter's pairs as the system
// wants them.
#include "app/win32/FileDialogs.h"

namespace mv::win {

class SystemFileDialogs : public FileDialogs {
 public:
  std::optional<std::wstring> OpenFile(HWND owner, const FileDialogRequest& request) override;
  std::optional<std::wstring> SaveFile(HWND owner, const FileDialogRequest& request) override;
};

}  // namespace mv::win
