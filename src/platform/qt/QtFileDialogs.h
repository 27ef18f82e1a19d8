#pragma once
// The file dialogs on QFileDialog (Qt's own dialog, not the desktop's, so it
// looks and behaves the same everywhere and can be driven in tests).
//
// Save: the default extension is added as DialogFilter describes; when
// confirmOverwrite is set and the final name exists, the user is asked
// before it is replaced, and "No" returns to the dialog. The open dialog
// accepts only an existing file; a name typed without an extension that
// names no file is taken with the default extension (OpenFileDialog).
// Paths cross as the file system's bytes (QFile::encodeName), texts as
// UTF-8; the owner handle is the parent QWidget.
#include "platform/FileDialogs.h"

namespace mv {

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> OpenFile(WindowHandle owner,
                                      const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(WindowHandle owner,
                                      const FileDialogRequest& request) override;
};

}  // namespace mv
