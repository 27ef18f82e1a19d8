#pragma once
// The library window: the folders of the library with Add, Remove,
// Re-index and Rebuild (off the interface thread, with progress and
// Cancel), the main window's filters plus a range of start date-times, and
// the matching logs of every recording in one sortable grid, fetched as it
// is scrolled. Enter or a double click asks the main window to open that
// recording at that log. Closing the window (Esc, Ctrl+W) cancels an
// indexing run; its place on the screen is kept in library.ini. A folder
// that cannot be reached (a card taken out) is shown offline, its
// recordings kept and searchable until it is removed.
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"
#include "view/RxModeTable.h"

class QCheckBox;
class QDialog;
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
class LibraryBeaconsView;
class LibraryExportActions;
class LibraryListenBar;
class LibraryLogModel;
class SoundPlayer;

struct LibraryControls {
  QListWidget* Folders = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QPushButton* ReindexButton = nullptr;
  QPushButton* RebuildButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* BeaconsButton = nullptr;
  QPushButton* NamesButton = nullptr;  // a menu: a channel list or a DMR ID list
  QLineEdit* NameEdit = nullptr;       // text within the NAME column
  QProgressBar* Progress = nullptr;
  QLabel* StatusLabel = nullptr;
  // "N recording(s) with problems", a link to their list; hidden when none.
  QLabel* ProblemsLink = nullptr;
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
  // The index in the data folder `dataFolder`.
  static QString DatabaseIn(const QString& dataFolder);
  // The index and the folder list live in `dataFolder` (created when
  // needed): library.db and library.ini.
  explicit LibraryWindow(const QString& dataFolder, QWidget* parent = nullptr);
  ~LibraryWindow() override;

  // Asked to open the recording at `path` (its bytes as the file system
  // gave them) with its log `position` (grid order) selected, and play it.
  std::function<void(const std::string& path, int position)> OpenLog;
  // Asked to open the recording at `path` with its record `recordIndex`
  // (from 0) selected in the record window.
  std::function<void(const std::string& path, int recordIndex)> OpenRecord;
  // Asks for a folder to add; empty when the user cancels.
  std::function<QString(QWidget* parent)> ChooseFolder;
  // Asks a yes/no question before a step that cannot be undone (No is the
  // default); the program asks through its message boxes.
  std::function<bool(QWidget* parent, const QString& question)> Confirm;

  const LibraryControls& Controls() const { return c_; }
  QString DatabasePath() const { return databasePath_; }
  QStringList Folders() const;
  bool Indexing() const;

  // The program's player, for listening through the results.
  void SetPlayer(SoundPlayer* player);
  LibraryListenBar& ListenBar() const { return *listenBar_; }
  LibraryExportActions& Export() const { return *export_; }

  // Shows the window, brought back from the task bar when minimised, and
  // in front.
  void ShowInFront();

  // Adds a folder the user chooses and indexes it.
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
  // The list of the recordings whose reading had a problem (modal in the
  // program; tests look at it through ProblemsDialog()).
  void OnShowProblems();
  QDialog* ProblemsDialog() const { return problemsDialog_; }
  // Imports a channel list or a DMR ID list from `file` (CSV), replacing
  // the names of that kind; false, the old names kept, when the list is
  // refused. The status line tells which.
  bool ImportNames(LibraryDatabase::NameKind kind, const QString& file);
  // Asks for a list to import; empty when the user cancels.
  std::function<QString(QWidget* parent)> ChooseNameList;
  // The beacon messages of the library (BEACONS...).
  void OnShowBeacons();
  LibraryBeaconsView* BeaconsView() const { return beaconsView_; }
  // The file system indexing runs look at (tests); null: the real one.
  void SetFileSystem(const LibraryFileSystem* fs);

 signals:
  void IndexingFinished(bool ok);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void WireControls();
  void RestorePlace();
  void SavePlace() const;
  // The library's folders greyed and marked when they cannot be reached.
  void ShowFolderStates();
  // The date edits at the library's first and last day while unused.
  void ShowLibraryDates(const LibraryDatabase& db);
  // The problems link from what the index holds.
  void ShowProblemCount(const LibraryDatabase& db);
  // Spreads the grid's width over its columns.
  void StretchColumns();
  // Marks a log played to its end as heard in the index.
  void OnHeard(const LibraryHit& hit);
  // Clears the heard marks of the logs the filters admit, or all of them.
  void OnClearHeard(bool all);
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
  LibraryListenBar* listenBar_ = nullptr;
  LibraryExportActions* export_ = nullptr;
  QDialog* problemsDialog_ = nullptr;
  LibraryBeaconsView* beaconsView_ = nullptr;
  // A folder was added while a run went on: another run follows it.
  bool runAgain_ = false;
  int gridWidth_ = 0;
};

}  // namespace mv
