#pragma once
// The file actions of both windows, with the Linux program's rules: every
// write goes to a temporary file first; the open recording is never
// replaced by a list made from it, another recording only once the user
// has said yes; a rename never replaces a file.
#include <functional>
#include <optional>
#include <string>

#include "app/win32/FileDialogs.h"
#include "app/win32/Messages.h"

namespace mv::win {

// The save dialog for text files, shared by both windows: it offers the
// name chosen last, or the folder chosen last (remembered between runs).
struct TextSaveDialog {
  std::wstring FileName;
  std::wstring Directory;
};

// The SAVE AS .. dialog: the folder it chose last, else the recording's.
struct CopySaveDialog {
  std::wstring Directory;
};

struct FileActionServices {
  HWND owner;
  FileDialogs& dialogs;
  Messages& messages;
};

// The Latin-1 lines `lines` makes, in the user's character set, under a
// name chosen in the text save dialog (`recordingPath` is the open
// recording, UTF-8).
void SaveLinesAsCsv(const FileActionServices& s, TextSaveDialog& dialog,
                    const std::string& recordingPath, const std::function<std::string()>& lines);

// The bytes `text` makes for the name chosen in a dialog run with
// `request`, with the guards above; `text` gives nothing when it cannot
// write under that name (it has told the user why).
void SaveTextAs(const FileActionServices& s, TextSaveDialog& dialog,
                const std::string& recordingPath, FileDialogRequest request,
                const std::function<std::optional<std::string>(const std::string&)>& text);

// A copy of the recording's file under a name the user confirms.
void SaveRecordingAs(const FileActionServices& s, CopySaveDialog& dialog,
                     const std::string& recordingPath, const std::wstring& suggestedName);

// The recording's file under `newName` in its own folder; "Can not RENAME"
// when that is not possible.
void RenameRecording(const FileActionServices& s, const std::string& recordingPath,
                     const std::wstring& newName);

}  // namespace mv::win
