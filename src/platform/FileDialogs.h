#pragma once
// The file dialogs the windows run, behind a seam so that the use cases
// above the toolkits ask for them in one way and tests answer them. Paths
// are the file system's bytes (UTF-8 on Windows), texts UTF-8. Each
// toolkit implements it once (the Qt and the Win32 dialogs); FakeFileDialogs
// is the scripted one.
#include <optional>
#include <string>

#include "platform/WindowHandle.h"

namespace mv {

struct FileDialogRequest {
  std::string title;  // empty: the toolkit's own title
  // Pairs of shown text and pattern, "|" between all: "*.wav|*.wav|すべて|*.*".
  std::string filter;
  std::string defaultExtension;  // ".wav"; added to a saved name that has none
  bool confirmOverwrite = false;
  std::string initialFileName;  // a name or a full path
  std::string initialDirectory;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen full path, or nothing when the user cancels.
  virtual std::optional<std::string> OpenFile(WindowHandle owner,
                                              const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(WindowHandle owner,
                                              const FileDialogRequest& request) = 0;
};

// The filters of the dialogs: recordings, the comma-separated lists, the
// audio editors' labels.
inline constexpr const char* kRecordingDialogFilter = "*.wav|*.wav|すべて|*.*";
inline constexpr const char* kCsvDialogFilter = ".csv|*.csv|すべて|*.*";
inline constexpr const char* kLabelDialogFilter = "Labels|*.txt|すべて|*.*";

}  // namespace mv
