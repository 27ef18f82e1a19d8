#pragma once
// What the file buttons of the main and the record window do with the open
// recording, for every front end: EXPORT, SAVE AS, RENAME, SAVE AUDIO and
// LABELS of the main window, "Save this information" and the beacon map of
// the record window. Each proposes its file's name, writes through
// FileActions' guards and gives the status line's text of what it wrote
// (nothing when nothing was written: the user has been told why, or
// cancelled). The dialogs remember their names and folders here, shared
// by both windows.
#include <functional>
#include <optional>
#include <string>

#include "application/FileActions.h"

namespace mv {

class RecordingSession;

// The folders the dialogs chose last, kept between runs.
struct DialogFolders {
  std::string open;  // OPEN FILE
  std::string text;  // EXPORT and "Save this information"
  std::string copy;  // SAVE AS ..
};

class RecordingFileActions {
 public:
  RecordingFileActions(RecordingSession& session, FileDialogs& dialogs, Messages& messages);

  DialogFolders Folders() const;
  void SetFolders(const DialogFolders& folders);
  // OPEN FILE's folder follows every recording opened, however it was;
  // the status line forgets what was written from the last one.
  void RecordingOpened(const std::string& path);
  // The status line: what the last action wrote, until another writes or a
  // recording opens.
  const std::string& Status() const { return status_; }
  // The request OPEN FILE's dialog runs with.
  FileDialogRequest OpenRequest() const;

  // Told of a rename, so that the library follows the file; gives why it
  // could not, or an empty text. Unset where there is no library.
  std::function<std::string(const std::string& from, const std::string& to)> RecordingMoved;

  // The main window's actions; `owner` is the window that asked.
  std::optional<std::string> Export(WindowHandle owner);
  std::optional<std::string> SaveAs(WindowHandle owner, const std::string& typedName);
  // The session goes on under the new name.
  std::optional<std::string> Rename(WindowHandle owner, const std::string& typedName);
  // The sound of grid rows `top` to `bottom` (from 1): the segment is built
  // anew, so nothing may be playing it.
  std::optional<std::string> SaveAudio(WindowHandle owner, int top, int bottom);
  std::optional<std::string> SaveLabels(WindowHandle owner);
  // The record window's actions.
  std::optional<std::string> SaveRecords(WindowHandle owner);
  std::optional<std::string> SaveBeaconMap(WindowHandle owner);

 private:
  FileActionServices Services(WindowHandle owner) const;
  // `said`, when something was written, is the status line's new text.
  std::optional<std::string> Said(std::optional<std::string> said);
  // The recording's name without its extension, for the names proposed.
  std::string BaseName() const;

  RecordingSession& session_;
  FileDialogs& dialogs_;
  Messages& messages_;
  std::string openDirectory_;
  std::string status_;
  TextSaveDialog textDialog_;
  CopySaveDialog copyDialog_;
  TextSaveDialog audioDialog_;
  TextSaveDialog labelDialog_;
  TextSaveDialog mapDialog_;
};

}  // namespace mv
