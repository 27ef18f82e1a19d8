#pragma once
// The library window's grid: the matching logs across recordings, the
// recording's file name first (its path as tooltip), then the main
// window's log grid columns, the length of the log's sound and the
// library folder it lies in. Rows of recordings whose folder was offline
// at the last run are greyed.
// Rows come as they are scrolled to: the keys of the matching logs a
// batch at a time (canFetchMore / fetchMore), each row's texts read from
// the index when it is first shown and kept for a few pages only, so a
// million matching logs cost the window what it shows. Sorting is a new
// query in that order.
#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <unordered_set>
#include <vector>

#include "library/LibraryHitPager.h"
#include "library/LibrarySearch.h"

namespace mv {

enum LibraryGridColumn : int {
  kLibColFile,
  kLibColStart,  // then the log grid's columns in their order
  kLibColDuration = kLibColStart + kLogGridColCount,
  kLibColFolder,
  kLibColName,   // the imported names (LibraryHit::Name)
  kLibColHeard,  // a mark on the logs played to their end
  kLibColCount
};
// The library grid's column of a log grid column.
constexpr int LibraryColumnOf(LogGridColumn col) { return int{kLibColStart} + int{col}; }

class LibraryLogModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit LibraryLogModel(QObject* parent = nullptr);
  ~LibraryLogModel() override;

  // Shows the logs `query` admits in `db` (null: none), in the order of the
  // last sort(), and fetches the first batch. Throws SqliteError, showing
  // nothing then.
  void Show(std::shared_ptr<const LibraryDatabase> db, const LibraryQuery& query);
  // The hit in `row`, read from the index when not at hand; null beyond
  // the rows fetched or when the index cannot be read. Valid until the
  // next call.
  const LibraryHit* Hit(int row) const;
  // Shows the log `key` as heard, without reading the index again.
  void ShowHeard(const LibraryHitKey& key);
  // The library's folders, for the FOLDER column.
  void SetFolders(const QStringList& folders) { folders_ = folders; }
  // The library folders that cannot be reached now: their rows are grey at
  // once, as those the last indexing run found offline are.
  void SetUnreachable(const std::vector<std::string>& folders);
  // The widest text a column of values of a fixed form shows ("0446.15312"
  // for FREQ.), which it is always given room for; empty for the columns of
  // free text (FILE, VARIOUS, FOLDER, NAME), which share what is left.
  static QString WidestValue(int col);
  // A usual value of a column of free text ("REC0001.wav"), kept in sight
  // however narrow the window.
  static QString UsualValue(int col);
  // The share of what is left that a column of free text takes.
  static int Weight(int col);
  // "m:ss", the length of a log's sound.
  static QString DurationText(const LibraryHit& hit);
  // The library folder `path` lies in; its own folder when none.
  QString FolderOf(const std::string& path) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // Column -1 is the search's own order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // Keys fetched at a time, and rows read and kept at a time.
  static constexpr size_t kBatchRows = 1000;
  static constexpr int kPageRows = 128;
  static constexpr size_t kPagesKept = 16;

 signals:
  // Reading the index failed while rows were fetched or shown (the
  // library was damaged or replaced meanwhile); no more rows come.
  void ReadFailed(const QString& error);

 private:
  struct Page {
    int Index = -1;
    uint64_t LastUse = 0;
    std::vector<LibraryHit> Hits;
  };
  void Failed(const char* what);

  std::shared_ptr<const LibraryDatabase> db_;
  LibraryQuery query_;
  LibraryOrder order_;
  std::unique_ptr<LibraryHitPager> pager_;
  std::vector<LibraryHitKey> keys_;
  std::unordered_set<int64_t> offline_;
  QStringList folders_;
  std::vector<std::string> unreachable_;  // each with its '/' at the end
  bool Offline(const LibraryHit& hit) const;
  mutable std::vector<Page> pages_;
  mutable uint64_t useClock_ = 0;
  mutable bool failed_ = false;
};

}  // namespace mv
