#pragma once
// The main window's file actions and the record window's save: writing a
// grid as a comma-separated file, copying the recording's file, renaming
// it. Every write goes to a temporary file first, so a failure never
// destroys what was there.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/FileDialogs.h"

class QWidget;

namespace mv {

class MessageService;

// The save dialog for text files; both windows share it and it offers the
// name chosen last, whichever window chose it, or the folder chosen last
// (remembered between runs) before any name is.
struct TextSaveDialog {
  QString FileName;
  QString Directory;
};

// The SAVE AS .. dialog: it opens in the folder it chose last, and in the
// recording's own folder before it has chosen one.
struct CopySaveDialog {
  QString Directory;
};

struct FileActionServices {
  QWidget* parent;
  FileDialogService& dialogs;
  MessageService& messages;
};

// The comma-separated lines that `lines` makes (Latin-1 text), in the
// user's character set, under a name chosen in the text save dialog. The
// open recording (`recordingPath`, under any name) is never replaced by
// them, and another recording only once the user has said yes.
// `proposedName` is offered while the dialog has chosen no name yet.
// Gives the path written, or nothing when nothing was (cancelled, refused,
// or failed: the user has been told).
std::optional<QString> SaveLinesAsCsv(const FileActionServices& s, TextSaveDialog& dialog,
                                      const std::string& recordingPath,
                                      const std::function<std::string()>& lines,
                                      const QString& proposedName = {});

// The bytes `text` makes for the name chosen in a save dialog run with
// `options` (the dialog's name and folder remembered in `dialog`), with the
// guards of SaveLinesAsCsv: never over the open recording, over another
// recording only once the user has said yes. `text` gives nothing when it
// cannot write under that name (it has told the user why): nothing is
// written then.
// Gives the path written, or nothing. An initialFileName in `options` is
// offered while the dialog has chosen no name yet.
// `what` names the bytes in the question before another recording is
// replaced.
std::optional<QString> SaveTextAs(
    const FileActionServices& s, TextSaveDialog& dialog, const std::string& recordingPath,
    FileDialogService::Options options,
    const std::function<std::optional<std::string>(const std::string&)>& text,
    const QString& what = QStringLiteral("the list"));

// The sound of a segment as a WAV file: `image` as the session built it
// for playing, byte for byte what the companion's --clip writes; with the
// guards of SaveTextAs (never over the open recording, over another
// recording or any existing file only once the user has said yes).
std::optional<QString> SaveAudioAs(const FileActionServices& s, TextSaveDialog& dialog,
                                   const std::string& recordingPath,
                                   const std::vector<uint8_t>& image, const QString& proposedName);

// The audio editors' label file `text` makes (UTF-8), with the same guards.
std::optional<QString> SaveLabelsAs(const FileActionServices& s, TextSaveDialog& dialog,
                                    const std::string& recordingPath,
                                    const std::function<std::string()>& text,
                                    const QString& proposedName);

// A byte-for-byte copy of the recording's file under a name the user
// confirms, `suggestedName` offered (the recording's own name when it is
// empty).
void SaveRecordingAs(const FileActionServices& s, CopySaveDialog& dialog,
                     const std::string& recordingPath, const QString& suggestedName);

// The name RENAME gives: `typed` as it stands, with ".wav" added when it
// has no extension (SAVE AS adds one too, and a recording without it is no
// longer offered by the open dialog's filter).
QString RenameTarget(const QString& typed);

// Gives the recording's file the name RenameTarget(newName) in its own
// folder, never replacing another file. Gives the file's new path, or
// nothing when it was not renamed: "Can not RENAME" has been shown, with
// the reason and the file's name beside it.
std::optional<std::string> RenameRecording(const FileActionServices& s,
                                           const std::string& recordingPath,
                                           const QString& newName);

}  // namespace mv
