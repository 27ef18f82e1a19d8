#pragma once
// EXPORT for the logs selected in the library's grid: CLIPS... (a WAV per
// log into a folder the user picks, never replacing a file there),
// JOINED... (one WAV of them all in grid order, half a second between two)
// and CSV... (their rows as the companion's --search writes them).
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "library/LibrarySearch.h"
#include "platform/qt/QtFileDialogs.h"

class QPushButton;
class QTableView;

namespace mv {

class LibraryLogModel;

class LibraryExportActions : public QWidget {
  Q_OBJECT
 public:
  LibraryExportActions(QTableView* grid, LibraryLogModel* model, QWidget* parent);

  // Asks for a folder; empty when the user cancels. Tests script it.
  std::function<QString(QWidget* parent)> ChooseFolder;
  // The save dialogs of JOINED... and CSV..., the program's own (the main
  // window's, which proposes a name and adds the extension the same way);
  // the toolkit's when none is given.
  void SetDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }

  QPushButton* ClipsButton() const { return clips_; }
  QPushButton* JoinedButton() const { return joined_; }
  QPushButton* CsvButton() const { return csv_; }

  // The selected rows' hits, in grid order.
  std::vector<LibraryHit> SelectedHits() const;

  void OnClips();
  void OnJoined();
  void OnCsv();

 signals:
  // What the export did ("3 clips written to ..."), or why it failed.
  void Done(const QString& status);

 private:
  // The file chosen in the save dialog, `proposed` offered; empty when the
  // user cancels.
  QString ChooseFile(const char* filter, const std::string& proposed);

  QTableView* grid_;
  LibraryLogModel* model_;
  QPushButton* clips_;
  QPushButton* joined_;
  QPushButton* csv_;
  QtFileDialogs ownDialogs_;
  FileDialogs* dialogs_ = &ownDialogs_;
};

}  // namespace mv
