#include "platform/qt/QtFileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "platform/qt/DialogFilter.h"
#include "platform/qt/OpenFileDialog.h"
#include "platform/qt/QtBridge.h"

namespace mv {
namespace {

void Prepare(QFileDialog& dialog, const FileDialogRequest& request,
             const std::vector<DialogFilter>& filters, const QString& initialFileName) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!request.title.empty()) dialog.setWindowTitle(QString::fromStdString(request.title));
  QStringList names;
  for (const DialogFilter& filter : filters) names << filter.nameFilter;
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
    dialog.selectNameFilter(names.front());
  }
  if (!request.initialDirectory.empty()) dialog.setDirectory(PathToQt(request.initialDirectory));
  if (!initialFileName.isEmpty()) dialog.selectFile(initialFileName);
}

bool AllFilesSelected(const QFileDialog& dialog, const std::vector<DialogFilter>& filters) {
  const QString selected = dialog.selectedNameFilter();
  for (const DialogFilter& filter : filters)
    if (filter.nameFilter == selected) return filter.allFiles;
  return false;
}

std::optional<QString> FirstSelected(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
  return files.front();
}

bool ConfirmReplace(QWidget* parent, const QString& title, const QString& path) {
  const QString text = QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                           .arg(QFileInfo(path).fileName());
  return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

std::optional<std::string> QtFileDialogs::OpenFile(WindowHandle owner,
                                                   const FileDialogRequest& request) {
  const std::vector<DialogFilter> filters =
      ParseDialogFilter(QString::fromStdString(request.filter));
  OpenFileDialog dialog(WidgetOf(owner), QString::fromStdString(request.defaultExtension), filters);
  Prepare(dialog, request, filters, PathToQt(request.initialFileName));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QString chosen = dialog.ChosenFile();
  if (chosen.isEmpty()) return std::nullopt;
  return PathFromQt(chosen);
}

std::optional<std::string> QtFileDialogs::SaveFile(WindowHandle owner,
                                                   const FileDialogRequest& request) {
  QWidget* parent = WidgetOf(owner);
  const std::vector<DialogFilter> filters =
      ParseDialogFilter(QString::fromStdString(request.filter));
  QString offered = PathToQt(request.initialFileName);
  for (;;) {
    QFileDialog dialog(parent);
    Prepare(dialog, request, filters, offered);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt would ask about the name as typed; the question belongs to the
    // name with its extension added, so it is asked below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const std::optional<QString> chosen = FirstSelected(dialog);
    if (!chosen) return std::nullopt;
    const QString path =
        WithDefaultExtension(*chosen, QString::fromStdString(request.defaultExtension),
                             AllFilesSelected(dialog, filters));
    if (request.confirmOverwrite && QFileInfo::exists(path) &&
        !ConfirmReplace(parent, dialog.windowTitle(), path)) {
      offered = path;
      continue;
    }
    return PathFromQt(path);
  }
}

}  // namespace mv
