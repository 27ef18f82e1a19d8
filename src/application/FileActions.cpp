/*
 * File actions shared by every front end, working through the FileDialogs and Messages services.
 * Each save action builds a FileDialogRequest and a byte-making callback and passes them to
 * SaveTextAs. SaveTextAs chooses the offered name, runs the dialog, remembers the choice in the
 * shared TextSaveDialog, applies the recording guards and then writes, giving the written path or
 * nothing. SaveRecordingAs copies the recording's file through its own CopySaveDialog.
 * RenameRecording checks the new name itself before renaming, so most refusals come with a worded
 * reason.
 */
#include "application/FileActions.h"

#include <algorithm>
#include <cctype>

#include "application/PathNames.h"
#include "output/CsvText.h"
#include "platform/Messages.h"
#include "sys/FileRename.h"
#include "sys/FileReplace.h"
#include "sys/OutputTargets.h"
#include "sys/UserLocale.h"

namespace mv {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool EndsWithWav(const std::string& name) {
  // Compared without regard to case, so "net.WAV" counts; a name under four characters cannot hold
  // the extension.
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end == ".wav";
}

}  // namespace

std::optional<std::string> SaveLinesAsCsv(const FileActionServices& s, TextSaveDialog& dialog,
                                          const std::string& recordingPath,
                                          const std::function<std::string()>& lines,
                                          const std::string& proposedName) {
  FileDialogRequest request;
  request.filter = kCsvDialogFilter;
  request.defaultExtension = ".csv";
  request.initialFileName = proposedName;
  // The callback does not use the chosen path; the CSV text is built only after every guard has
  // passed.
  return SaveTextAs(s, dialog, recordingPath, request, [&lines](const std::string&) {
    return std::optional<std::string>(EncodeForCharset(lines(), UserCharset()));
  });
}

std::optional<std::string> SaveTextAs(
    const FileActionServices& s, TextSaveDialog& dialog, const std::string& recordingPath,
    FileDialogRequest request,
    const std::function<std::optional<std::string>(const std::string&)>& text,
    const std::string& what) {
  request.confirmOverwrite = true;
  // The name chosen last wins; a proposed name is offered in the folder
  // chosen last, else beside the recording.
  if (!dialog.FileName.empty() || request.initialFileName.empty())
    request.initialFileName = dialog.FileName;
  else if (!dialog.Directory.empty())
    request.initialFileName = JoinPath(dialog.Directory, request.initialFileName);
  else if (!recordingPath.empty())
    request.initialFileName = JoinPath(FolderOf(recordingPath), request.initialFileName);
  request.initialDirectory = dialog.Directory;
  const std::optional<std::string> chosen = s.dialogs.SaveFile(s.owner, request);
  if (!chosen) return std::nullopt;
  // The choice is remembered before the guards, so a refused or failed save still reopens at it.
  dialog.FileName = *chosen;
  dialog.Directory = FolderOf(*chosen);
  const std::optional<FileIdentity> target = IdentityOf(*chosen);
  // Both guards need IdentityOf to give a value for the chosen path; with no recording open this
  // first one is skipped.
  if (target && !recordingPath.empty() && target == IdentityOf(recordingPath)) {
    s.messages.ShowMessage(s.owner,
                           Quoted(*chosen) + " is the open recording; it is not replaced.");
    return std::nullopt;
  }
  if (target && BeginsLikeRecording(*chosen) &&
      !s.messages.Confirm(s.owner,
                          Quoted(*chosen) + " is a recording. Replace it with " + what + "?"))
    return std::nullopt;
  // Bytes are asked for only after the guards and with the chosen path, so the callback can still
  // refuse that name.
  const std::optional<std::string> bytes = text(*chosen);
  if (!bytes) return std::nullopt;
  const FileResult written = WriteFileAtomically(*chosen, std::string_view(*bytes));
  if (!written.Ok) {
    s.messages.ShowError(s.owner, written.Error);
    return std::nullopt;
  }
  return chosen;
}

std::optional<std::string> SaveAudioAs(const FileActionServices& s, TextSaveDialog& dialog,
                                       const std::string& recordingPath,
                                       const std::vector<uint8_t>& image,
                                       const std::string& proposedName) {
  FileDialogRequest request;
  request.filter = kRecordingDialogFilter;
  request.defaultExtension = ".wav";
  request.initialFileName = proposedName;
  return SaveTextAs(
      s, dialog, recordingPath, request,
      [&image](const std::string&) {
        // The image's bytes are copied into the string that WriteFileAtomically writes.
        return std::optional<std::string>(std::in_place, image.begin(), image.end());
      },
      "this sound");
}

std::optional<std::string> SaveLabelsAs(const FileActionServices& s, TextSaveDialog& dialog,
                                        const std::string& recordingPath,
                                        const std::function<std::string()>& text,
                                        const std::string& proposedName) {
  FileDialogRequest request;
  request.filter = kLabelDialogFilter;
  request.defaultExtension = ".txt";
  request.initialFileName = proposedName;
  return SaveTextAs(
      s, dialog, recordingPath, request,
      [&text](const std::string&) { return std::optional<std::string>(text()); }, "the labels");
}

std::optional<std::string> SaveRecordingAs(const FileActionServices& s, CopySaveDialog& dialog,
                                           const std::string& recordingPath,
                                           const std::string& suggestedName) {
  FileDialogRequest request;
  request.filter = kRecordingDialogFilter;
  request.defaultExtension = ".wav";
  request.confirmOverwrite = false;
  // A recording with nothing to name it by is offered under its own name.
  request.initialFileName = suggestedName.empty() ? NameOf(recordingPath) : suggestedName;
  request.initialDirectory = dialog.Directory.empty() ? FolderOf(recordingPath) : dialog.Directory;
  const std::optional<std::string> chosen = s.dialogs.SaveFile(s.owner, request);
  if (!chosen) return std::nullopt;
  // Only the folder is remembered; the next copy offers the suggested name again.
  dialog.Directory = FolderOf(*chosen);
  const FileResult copied = CopyWholeFile(recordingPath, *chosen);
  if (!copied.Ok) {
    s.messages.ShowError(s.owner, copied.Error);
    return std::nullopt;
  }
  return chosen;
}

std::string RenameTarget(const std::string& typed) {
  // "net" becomes "net.wav", "net 2024.03.01" becomes "net 2024.03.01.wav" and "x.WAV" stays; an
  // empty name stays empty so RenameRecording can refuse it.
  if (typed.empty() || EndsWithWav(typed)) return typed;
  return typed + ".wav";
}

std::optional<std::string> RenameRecording(const FileActionServices& s,
                                           const std::string& recordingPath,
                                           const std::string& newName) {
  const std::string target = RenameTarget(newName);
  const std::string folder = FolderOf(recordingPath);
  // Every refusal shows "Can not RENAME" with its reason above a line naming the recording, and
  // gives nothing.
  const auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
    const std::string file =
        recordingPath.empty() ? "No recording is open." : "Recording: " + recordingPath;
    s.messages.ShowExplained(s.owner, "Can not RENAME", reason + "\n" + file);
    return std::nullopt;
  };
  // The reasons a user can mend are told in words; the rest in the
  // system's.
  if (recordingPath.empty()) return refuse("There is nothing to rename.");
  if (target.empty()) return refuse("The new name is empty.");
  // A separator would move the file to another folder; "a/b" is refused with the '/' named.
  if (const size_t at = target.find_first_of(kPathSeparators); at != std::string::npos)
    return refuse(Quoted(target) + " holds a " + Quoted(std::string(1, target[at])) +
                  ": RENAME only renames the recording within its own folder.");
  const std::string renamedPath = JoinPath(folder, target);
  // Checked first so an existing name gets a worded reason rather than the system's.
  if (NameExists(renamedPath))
    return refuse(Quoted(target) + " already exists in " + folder + "; it is not replaced.");
  // RenameNoReplace gets the bare name, while the path returned is built from the recording's
  // folder.
  const FileResult renamed = RenameNoReplace(recordingPath, target);
  if (!renamed.Ok) return refuse(renamed.Error);
  return renamedPath;
}

}  // namespace mv
