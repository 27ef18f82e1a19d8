#include "output/qt/FileActions.h"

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

}  // namespace

void SaveLinesAsCsv(const FileActionServices& s, TextSaveDialog& dialog,
                    const std::string& recordingPath, const std::function<std::string()>& lines) {
  FileDialogService::Options options;
  options.filter = QStringLiteral(".csv|*.csv|すべて|*.*");
  options.defaultExtension = QStringLiteral(".csv");
  SaveTextAs(s, dialog, recordingPath, options, [&lines](const std::string&) {
    return std::optional<std::string>(EncodeForCharset(lines(), UserCharset()));
  });
}

void SaveTextAs(const FileActionServices& s, TextSaveDialog& dialog,
                const std::string& recordingPath, FileDialogService::Options options,
                const std::function<std::optional<std::string>(const std::string&)>& text) {
  options.confirmOverwrite = true;
  options.initialFileName = dialog.FileName;
  options.initialDirectory = dialog.Directory;
  const std::optional<QString> chosen = s.dialogs.SaveFile(s.parent, options);
  if (!chosen) return;
  dialog.FileName = *chosen;
  dialog.Directory = QFileInfo(*chosen).absolutePath();
  const std::string path = LocalPath(*chosen);
  const std::optional<FileIdentity> target = IdentityOf(path);
  if (target && !recordingPath.empty() && target == IdentityOf(recordingPath)) {
    s.messages.ShowMessage(
        s.parent, QStringLiteral("\"%1\" is the open recording; it is not replaced.").arg(*chosen));
    return;
  }
  if (target && BeginsLikeRecording(path) &&
      !s.messages.Confirm(
          s.parent,
          QStringLiteral("\"%1\" is a recording. Replace it with the list?").arg(*chosen)))
    return;
  const std::optional<std::string> bytes = text(path);
  if (!bytes) return;
  const FileResult written = WriteFileAtomically(path, std::string_view(*bytes));
  if (!written.Ok) s.messages.ShowError(s.parent, ErrorText(written.Error));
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

void RenameRecording(const FileActionServices& s, const std::string& recordingPath,
                     const QString& newName) {
  const FileResult renamed = RenameNoReplace(recordingPath, LocalPath(newName));
  if (!renamed.Ok) s.messages.ShowMessage(s.parent, QStringLiteral("Can not RENAME"));
}

}  // namespace mv
