/*
 * Win32 versions of the save, copy and rename actions. The dialogs give wide-string paths, which
 * are turned into UTF-8 for the file functions. SaveLinesAsCsv builds a CSV request and hands it
 * to SaveTextAs, which runs the dialog and remembers the choice in the shared TextSaveDialog.
 * SaveTextAs then refuses or questions a target that is a recording, and only after that asks the
 * callback for bytes and writes them. SaveRecordingAs copies the recording's file and
 * RenameRecording renames it; failures reach the user through the message service.
 */
#include "app/win32/WinFileActions.h"

#include "app/win32/WinText.h"
#include "output/CsvText.h"
#include "sys/FileRename.h"
#include "sys/FileReplace.h"
#include "sys/OutputTargets.h"
#include "sys/UserLocale.h"
#include "sys/WideText.h"

namespace mv::win {

void SaveLinesAsCsv(const FileActionServices& s, TextSaveDialog& dialog,
                    const std::string& recordingPath, const std::function<std::string()>& lines) {
  FileDialogRequest request;
  request.filter = kCsvFilter;
  request.defaultExtension = L".csv";
  // The callback ignores the chosen path; the lines are built and encoded only once the guards in
  // SaveTextAs have passed.
  SaveTextAs(s, dialog, recordingPath, request, [&lines](const std::string&) {
    return std::optional<std::string>(EncodeForCharset(lines(), UserCharset()));
  });
}

void SaveTextAs(const FileActionServices& s, TextSaveDialog& dialog,
                const std::string& recordingPath, FileDialogRequest request,
                const std::function<std::optional<std::string>(const std::string&)>& text) {
  request.confirmOverwrite = true;
  request.initialFileName = dialog.FileName;
  request.initialDirectory = dialog.Directory;
  const std::optional<std::wstring> chosen = s.dialogs.SaveFile(s.owner, request);
  if (!chosen) return;
  // Name and folder are remembered before the guards, so a refused or failed save still opens the
  // next dialog at this choice.
  dialog.FileName = *chosen;
  dialog.Directory = FolderOf(*chosen);
  const std::string path = Utf8FromWide(*chosen);
  const std::optional<FileIdentity> target = IdentityOf(path);
  // Both guards run only when IdentityOf gives a value for the chosen path; an empty recordingPath
  // (nothing open) skips this first one.
  if (target && !recordingPath.empty() && target == IdentityOf(recordingPath)) {
    s.messages.ShowMessage(s.owner,
                           L"\"" + *chosen + L"\" is the open recording; it is not replaced.");
    return;
  }
  if (target && BeginsLikeRecording(path) &&
      !s.messages.Confirm(s.owner,
                          L"\"" + *chosen + L"\" is a recording. Replace it with the list?"))
    return;
  const std::optional<std::string> bytes = text(path);
  if (!bytes) return;
  const FileResult written = WriteFileAtomically(path, std::string_view(*bytes));
  if (!written.Ok) s.messages.ShowError(s.owner, WideFromUtf8(written.Error));
}

void SaveRecordingAs(const FileActionServices& s, CopySaveDialog& dialog,
                     const std::string& recordingPath, const std::wstring& suggestedName) {
  const std::wstring recording = WideFromUtf8(recordingPath);
  FileDialogRequest request;
  request.filter = kRecordingFilter;
  request.defaultExtension = L".wav";
  // A recording with nothing to name it by is offered under its own name.
  request.initialFileName = suggestedName.empty() ? NameOf(recording) : suggestedName;
  request.initialDirectory = dialog.Directory.empty() ? FolderOf(recording) : dialog.Directory;
  const std::optional<std::wstring> chosen = s.dialogs.SaveFile(s.owner, request);
  if (!chosen) return;
  dialog.Directory = FolderOf(*chosen);
  const FileResult copied = CopyWholeFile(recordingPath, Utf8FromWide(*chosen));
  if (!copied.Ok) s.messages.ShowError(s.owner, WideFromUtf8(copied.Error));
}

void RenameRecording(const FileActionServices& s, const std::string& recordingPath,
                     const std::wstring& newName) {
  // newName goes to RenameNoReplace as typed, and every failure is reported with the same fixed
  // text.
  const FileResult renamed = RenameNoReplace(recordingPath, Utf8FromWide(newName));
  if (!renamed.Ok) s.messages.ShowMessage(s.owner, L"Can not RENAME");
}

}  // namespace mv::win
