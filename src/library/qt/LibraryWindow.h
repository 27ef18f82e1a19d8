#pragma once
// The library window: the folders of the library with Add, Remove,
// Re-index and Rebuild (off the interface thread, with progress and
// Cancel), the main window's filters plus a range of start date-times, and
// the matching logs of every recording in one sortable grid, fetched as it
// is scrolled. Enter or a double click asks the main window to open that
// recording at that log. Closing the window cancels an indexing run.
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "library/LibrarySearch.h"
#include "view/RxModeTable.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

namespace mv {

class FilterControls;

class LibraryFileSystem;
class LibraryIndexJob;
class LibraryLogModel;

struct LibraryControls {
  QListWidget* Folders = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QPushButton* ReindexButton = nullptr;
  QPushButton* RebuildButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QProgressBar* Progress = nullptr;
  QLabel* StatusLabel = nullptr;
  std::array<QCheckBox*, kModeFilterCount> ModeBoxes{};
  QLineEdit* FreqEdit = nullptr;
  QCheckBox* FreqAllCheckBox = nullptr;
  QLineEdit* CodeEdit = nullptr;
  QCheckBox* CodeAllCheckBox = nullptr;
  QCheckBox* FromCheckBox = nullptr;
  QDateTimeEdit* FromEdit = nullptr;
  QCheckBox* ToCheckBox = nullptr;
  QDateTimeEdit* ToEdit = nullptr;
  QTableView* Grid = nullptr;
  QLabel* CountLabel = nullptr;
};

class LibraryWindow : public QWidget {
  Q_OBJECT
 public:
  // The index and the folder list live in `dataFolder` (created when
  // needed): library.db and library.ini.
  explicit LibraryWindow(const QString& dataFolder, QWidget* parent = nullptr);
  ~LibraryWindow() override;

  // Asked to open the recording at `path` (its bytes as the file system
  // gave them) with its log `position` (grid order) selected, and play it.
  std::function<void(const std::string& path, int position)> OpenLog;
  // Asks for a folder to add; empty when the user cancels.
  std::function<QString(QWidget* parent)> ChooseFolder;

  const LibraryControls& Controls() const { return c_; }
  QString DatabasePath() const { return databasePath_; }
  QStringList Folders() const;
  bool Indexing() const;

  void OnAddFolder();
  void OnRemoveFolder();
  void OnReindex();
  // Makes the index anew from the folders: what a damaged index needs.
  void OnRebuild();
  void OnCancelIndexing();
  // Runs the search again with the filters as they stand.
  void Refresh();
  // Opens the log in the grid's current row.
  void OpenCurrentLog();
  // The file system indexing runs look at (tests); null: the real one.
  void SetFileSystem(const LibraryFileSystem* fs);

 signals:
  void IndexingFinished(bool ok);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void WireControls();
  void StartJob(bool rebuild, const QString& status);
  void SaveFolders() const;
  LibraryQuery ReadFilterControls() const;
  FilterControls* filters_ = nullptr;
  void IndexProgress(int done, int total);
  void IndexFinished(bool ok, const QString& summary, const QStringList& problems);
  void ShowError(const QString& error);
  // Runs the search into the grid and the count; what went wrong, if anything.
  QString Search();

  QString databasePath_;
  QString settingsPath_;
  LibraryControls c_;
  LibraryLogModel* model_ = nullptr;
  LibraryIndexJob* job_ = nullptr;
};

}  // namespace mv
