#pragma once
// The hits of one search in one order, a batch at a time: a window that
// shows a million matching logs holds only the keys of the rows scrolled
// to, and each batch is a query of its own that starts after the last key
// (no read held open between batches, so the indexer's writes are never
// held up).
#include <cstdint>
#include <string>
#include <vector>

#include "library/LibrarySearch.h"
#include "library/SqliteStatement.h"

namespace mv {

enum class LibrarySortBy {
  SearchOrder,  // recordings by path, each one's logs in grid order
  Path,         // the recording's path
  LogColumn,    // a log grid column: numbers by their value, texts by their bytes
  Duration,     // the length of the log's sound
};

struct LibraryOrder {
  LibrarySortBy By = LibrarySortBy::SearchOrder;
  LogGridColumn Column = kLogColStart;  // with LogColumn
  bool Descending = false;              // ties stay in search order either way
};

class LibraryHitPager {
 public:
  // `db` must outlive the pager.
  LibraryHitPager(const LibraryDatabase& db, LibraryQuery query, LibraryOrder order);

  // Appends up to `count` more keys in order to `keys`; gives how many.
  // Throws SqliteError.
  size_t Fetch(size_t count, std::vector<LibraryHitKey>& keys);
  bool AtEnd() const { return atEnd_; }

 private:
  const LibraryDatabase& db_;
  LibraryQuery query_;
  std::string firstSql_, nextSql_;
  bool started_ = false;
  bool atEnd_ = false;
  // The last key fetched: its sort value, path and position.
  SqliteValue lastValue_, lastPath_;
  int64_t lastPosition_ = 0;
};

}  // namespace mv
