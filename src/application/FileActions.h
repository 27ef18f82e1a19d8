#pragma once
// The windows' file actions, the same in every front end: writing a list
// as a comma-separated file, a sound as a WAV file, the labels, copying
// the recording's file, renaming it. Every write goes to a temporary file
// first, so a failure never destroys what was there; the open recording is
// never replaced by what is made from it, another recording only once the
// user has said yes; a rename never replaces a file. Paths are the file
// system's bytes, texts UTF-8.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileDialogs.h"

namespace mv {

class Messages;

// The save dialog for text files; both windows share it and it offers the
// name chosen last, whichever window chose it, or the folder chosen last
// (remembered between runs) before any name is.
struct TextSaveDialog {
  std::string FileName;
  std::string Directory;
};

// The SAVE AS .. dialog: it opens in the folder it chose last, and in the
// recording's own folder before it has chosen one.
struct CopySaveDialog {
  std::string Directory;
};

struct FileActionServices {
  WindowHandle owner;
  FileDialogs& dialogs;
  Messages& messages;
};

// The comma-separated lines that `lines` makes (Latin-1 text), in the
// user's character set, under a name chosen in the text save dialog.
// `proposedName` is offered while the dialog has chosen no name yet.
// Gives the path written, or nothing when nothing was (cancelled, refused,
// or failed: the user has been told).
std::optional<std::string> SaveLinesAsCsv(const FileActionServices& s, TextSaveDialog& dialog,
                                          const std::string& recordingPath,
                                          const std::function<std::string()>& lines,
                                          const std::string& proposedName = {});

// The bytes `text` makes for the name chosen in a save dialog run with
// `request` (the dialog's name and folder remembered in `dialog`), with the
// guards above. `text` gives nothing when it cannot write under that name
// (it has told the user why): nothing is written then. An initialFileName
// in `request` is offered while the dialog has chosen no name yet. `what`
// names the bytes in the question before another recording is replaced.
std::optional<std::string> SaveTextAs(
    const FileActionServices& s, TextSaveDialog& dialog, const std::string& recordingPath,
    FileDialogRequest request,
    const std::function<std::optional<std::string>(const std::string&)>& text,
    const std::string& what = "the list");

// The sound of a segment as a WAV file: `image` as the session built it
// for playing, byte for byte what the companion's --clip writes.
std::optional<std::string> SaveAudioAs(const FileActionServices& s, TextSaveDialog& dialog,
                                       const std::string& recordingPath,
                                       const std::vector<uint8_t>& image,
                                       const std::string& proposedName);

// The audio editors' label file `text` makes (UTF-8).
std::optional<std::string> SaveLabelsAs(const FileActionServices& s, TextSaveDialog& dialog,
                                        const std::string& recordingPath,
                                        const std::function<std::string()>& text,
                                        const std::string& proposedName);

// A byte-for-byte copy of the recording's file under a name the user
// confirms, `suggestedName` offered (the recording's own name when it is
// empty). Gives the path written, or nothing.
std::optional<std::string> SaveRecordingAs(const FileActionServices& s, CopySaveDialog& dialog,
                                           const std::string& recordingPath,
                                           const std::string& suggestedName);

// The name RENAME gives: `typed` as it stands when it ends in ".wav" (in
// any case), else with ".wav" added: a recording without it is no longer
// offered by the open dialog's filter, and a name may hold dots of its own
// ("net 2024.03.01").
std::string RenameTarget(const std::string& typed);

// Gives the recording's file the name RenameTarget(newName) in its own
// folder, never replacing another file. Gives the file's new path, or
// nothing when it was not renamed: "Can not RENAME" has been shown, with
// the reason and the file's name beside it.
std::optional<std::string> RenameRecording(const FileActionServices& s,
                                           const std::string& recordingPath,
                                           const std::string& newName);

}  // namespace mv
