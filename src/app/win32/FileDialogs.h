#pragma once
// The file dialogs the Windows program runs, behind a seam so that tests
// answer them in-process. SystemFileDialogs is the real one.
#include <windows.h>

#include <optional>
#include <string>

namespace mv::win {

struct FileDialogRequest {
  // Pairs of shown text and pattern, "|" between all, as the Linux program
  // writes them: "*.wav|*.wav|すべて|*.*".
  std::wstring filter;
  std::wstring defaultExtension;  // ".wav"; added to a saved name that has none
  bool confirmOverwrite = false;
  std::wstring initialFileName;  // a name or a full path
  std::wstring initialDirectory;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen full path, or nothing when the user cancels.
  virtual std::optional<std::wstring> OpenFile(HWND owner, const FileDialogRequest& request) = 0;
  virtual std::optional<std::wstring> SaveFile(HWND owner, const FileDialogRequest& request) = 0;
};

// The filter of the dialogs that choose a recording.
inline constexpr const wchar_t* kRecordingFilter = L"*.wav|*.wav|すべて|*.*";
// The filter of the text files EXPORT and "Save this information" write.
inline constexpr const wchar_t* kCsvFilter = L".csv|*.csv|すべて|*.*";

}  // namespace mv::win
