#include "output/qt/FileActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "output/CsvText.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/MessageBoxes.h"
#include "sys/FileRename.h"
#include "sys/FileReplace.h"
#include "sys/OutputTargets.h"
#include "sys/UserLocale.h"

namespace mv {
namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString ErrorText(const std::string& error) { return QString::fromLocal8Bit(error); }

// The folder part of a path, up to and including its last '/', as the
// rename takes it.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<QString> SaveLinesAsCsv(const FileActionServices& s, TextSaveDialog& dialog,
                                      const std::string& recordingPath,
                                      const std::function<std::string()>& lines,
                                      const QString& proposedName) {
  FileDialogService::Options options;
  options.filter = QStringLiteral(".csv|*.csv|すべて|*.*");
  options.defaultExtension = QStringLiteral(".csv");
  options.initialFileName = proposedName;
  return SaveTextAs(s, dialog, recordingPath, options, [&lines](const std::string&) {
    return std::optional<std::string>(EncodeForCharset(lines(), UserCharset()));
  });
}

std::optional<QString> SaveTextAs(
    const FileActionServices& s, TextSaveDialog& dialog, const std::string& recordingPath,
    FileDialogService::Options options,
    const std::function<std::optional<std::string>(const std::string&)>& text,
    const QString& what) {
  options.confirmOverwrite = true;
  if (!dialog.FileName.isEmpty() || options.initialFileName.isEmpty())
    options.initialFileName = dialog.FileName;
  else if (!dialog.Directory.isEmpty())
    options.initialFileName = QDir(dialog.Directory).filePath(options.initialFileName);
  else if (!recordingPath.empty())
    options.initialFileName =
        QFileInfo(QFile::decodeName(recordingPath.c_str())).dir().filePath(options.initialFileName);
  options.initialDirectory = dialog.Directory;
  const std::optional<QString> chosen = s.dialogs.SaveFile(s.parent, options);
  if (!chosen) return std::nullopt;
  dialog.FileName = *chosen;
  dialog.Directory = QFileInfo(*chosen).absolutePath();
  const std::string path = LocalPath(*chosen);
  const std::optional<FileIdentity> target = IdentityOf(path);
  if (target && !recordingPath.empty() && target == IdentityOf(recordingPath)) {
    s.messages.ShowMessage(
        s.parent, QStringLiteral("\"%1\" is the open recording; it is not replaced.").arg(*chosen));
    return std::nullopt;
  }
  if (target && BeginsLikeRecording(path) &&
      !s.messages.Confirm(
          s.parent,
          QStringLiteral("\"%1\" is a recording. Replace it with %2?").arg(*chosen, what)))
    return std::nullopt;
  const std::optional<std::string> bytes = text(path);
  if (!bytes) return std::nullopt;
  const FileResult written = WriteFileAtomically(path, std::string_view(*bytes));
  if (!written.Ok) {
    s.messages.ShowError(s.parent, ErrorText(written.Error));
    return std::nullopt;
  }
  return *chosen;
}

std::optional<QString> SaveAudioAs(const FileActionServices& s, TextSaveDialog& dialog,
                                   const std::string& recordingPath,
                                   const std::vector<uint8_t>& image, const QString& proposedName) {
  FileDialogService::Options options;
  options.filter = RecordingDialogFilter();
  options.defaultExtension = QStringLiteral(".wav");
  options.initialFileName = proposedName;
  return SaveTextAs(
      s, dialog, recordingPath, options,
      [&image](const std::string&) {
        return std::optional<std::string>(std::in_place, image.begin(), image.end());
      },
      QStringLiteral("this sound"));
}

std::optional<QString> SaveLabelsAs(const FileActionServices& s, TextSaveDialog& dialog,
                                    const std::string& recordingPath,
                                    const std::function<std::string()>& text,
                                    const QString& proposedName) {
  FileDialogService::Options options;
  options.filter = QStringLiteral("Labels|*.txt|すべて|*.*");
  options.defaultExtension = QStringLiteral(".txt");
  options.initialFileName = proposedName;
  return SaveTextAs(
      s, dialog, recordingPath, options,
      [&text](const std::string&) { return std::optional<std::string>(text()); },
      QStringLiteral("the labels"));
}

void SaveRecordingAs(const FileActionServices& s, CopySaveDialog& dialog,
                     const std::string& recordingPath, const QString& suggestedName) {
  FileDialogService::Options options;
  options.filter = RecordingDialogFilter();
  options.defaultExtension = QStringLiteral(".wav");
  options.confirmOverwrite = false;
  // A recording with nothing to name it by is offered under its own name.
  options.initialFileName = suggestedName.isEmpty()
                                ? QFileInfo(QFile::decodeName(recordingPath.c_str())).fileName()
                                : suggestedName;
  if (!dialog.Directory.isEmpty())
    options.initialDirectory = dialog.Directory;
  else if (!recordingPath.empty())
    options.initialDirectory = QFileInfo(QFile::decodeName(recordingPath.c_str())).absolutePath();
  const std::optional<QString> chosen = s.dialogs.SaveFile(s.parent, options);
  if (!chosen) return;
  dialog.Directory = QFileInfo(*chosen).absolutePath();
  const FileResult copied = CopyWholeFile(recordingPath, LocalPath(*chosen));
  if (!copied.Ok) s.messages.ShowError(s.parent, ErrorText(copied.Error));
}

QString RenameTarget(const QString& typed) {
  // A dot that only starts the name (".rec") makes no extension.
  const qsizetype dot = typed.lastIndexOf(QLatin1Char('.'));
  if (typed.isEmpty() || dot > 0) return typed;
  return typed + QStringLiteral(".wav");
}

std::optional<std::string> RenameRecording(const FileActionServices& s,
                                           const std::string& recordingPath,
                                           const QString& newName) {
  const QString target = RenameTarget(newName);
  const QString folder = QFileInfo(QFile::decodeName(recordingPath.c_str())).absolutePath();
  const auto refuse = [&](const QString& reason) -> std::optional<std::string> {
    const QString file =
        recordingPath.empty()
            ? QStringLiteral("No recording is open.")
            : QStringLiteral("Recording: %1").arg(QFile::decodeName(recordingPath.c_str()));
    s.messages.ShowExplained(s.parent, QStringLiteral("Can not RENAME"),
                             reason + QLatin1Char('\n') + file);
    return std::nullopt;
  };
  // The reasons a user can mend are told in words; the rest in the
  // system's.
  if (recordingPath.empty()) return refuse(QStringLiteral("There is nothing to rename."));
  if (target.isEmpty()) return refuse(QStringLiteral("The new name is empty."));
  if (target.contains(QLatin1Char('/')))
    return refuse(QStringLiteral("\"%1\" holds a \"/\": RENAME only renames the recording "
                                 "within its own folder.")
                      .arg(target));
  const std::string local = LocalPath(target);
  if (NameExists(FolderOf(recordingPath) + local))
    return refuse(
        QStringLiteral("\"%1\" already exists in %2; it is not replaced.").arg(target, folder));
  const FileResult renamed = RenameNoReplace(recordingPath, local);
  if (!renamed.Ok) return refuse(ErrorText(renamed.Error));
  return FolderOf(recordingPath) + local;
}

}  // namespace mv
