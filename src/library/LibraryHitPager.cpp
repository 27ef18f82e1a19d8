#include "library/LibraryHitPager.h"

#include <utility>

namespace mv {
namespace {

// The column a log grid column sorts by: the numbers behind the dates,
// frequencies, levels and audio positions, the texts of the others.
const char* SortColumn(LogGridColumn column) {
  switch (column) {
    case kLogColStart: return "l.start_time";
    case kLogColEnd: return "l.end_time";
    case kLogColFreq: return "l.freq_hz";
    case kLogColLevel: return "l.level";
    case kLogColMode: return "l.mode_text";
    case kLogColAudioStart: return "l.start_pos";
    case kLogColAudioEnd: return "l.end_pos";
    case kLogColVarious: return "l.various_text";
    default: return "l.start_time";
  }
}

}  // namespace

LibraryHitPager::LibraryHitPager(const LibraryDatabase& db, LibraryQuery query, LibraryOrder order)
    : db_(db), query_(std::move(query)) {
  // Parameters: 1 to 4 the filters', 5 the last sort value, 6 the last
  // path, 7 the last position, 8 the batch size. Ties (and the search
  // order itself) go by path and position, which no two logs share.
  std::string value, order_by, after;
  if (order.By == LibrarySortBy::SearchOrder) {
    value = "NULL";
    order_by = "r.path, l.position";
    after = "r.path >= ?6 AND (r.path > ?6 OR l.position > ?7)";
  } else {
    value = order.By == LibrarySortBy::Path       ? "r.path"
            : order.By == LibrarySortBy::Duration ? "(l.end_pos - l.start_pos)"
                                                  : SortColumn(order.Column);
    const char* dir = order.Descending ? " DESC" : "";
    const char* past = order.Descending ? " < " : " > ";
    const char* reach = order.Descending ? " <= " : " >= ";
    order_by = value + dir + ", r.path, l.position";
    // The first term alone lets SQLite start within an index on it.
    after = value + reach + "?5 AND (" + value + past +
            "?5 OR r.path > ?6 OR (r.path = ?6 AND l.position > ?7))";
  }
  // A column no index orders is sorted from every log the filters admit.
  // Without a filter an index narrows, SQLite would still walk an index
  // and look every log up from it (15 s over a million logs, against
  // 0.6 s for the logs read in their own order): recordings first, each
  // one's logs in a row, then.
  const bool indexed = order.By == LibrarySortBy::SearchOrder || order.By == LibrarySortBy::Path ||
                       (order.By == LibrarySortBy::LogColumn &&
                        (order.Column == kLogColStart || order.Column == kLogColFreq));
  const bool narrowed =
      (!query_.Filter.FreqAll && !query_.Filter.FreqText.empty()) || query_.From || query_.To;
  const char* from = indexed || narrowed
                         ? " FROM logs l JOIN recordings r ON r.id = l.recording_id"
                         : " FROM recordings r CROSS JOIN logs l ON l.recording_id = r.id";
  const std::string where = LibraryWhereSql(query_);
  const std::string select = "SELECT l.recording_id, l.position, r.path, " + value + from;
  firstSql_ = select + where + " ORDER BY " + order_by + " LIMIT ?8";
  nextSql_ = select + (where.empty() ? " WHERE " : where + " AND ") + "(" + after + ") ORDER BY " +
             order_by + " LIMIT ?8";
}

size_t LibraryHitPager::Fetch(size_t count, std::vector<LibraryHitKey>& keys) {
  if (atEnd_ || count == 0) return 0;
  SqliteStatement s(db_.Handle(), started_ ? nextSql_ : firstSql_);
  BindLibraryWhere(s, query_);
  if (started_) {
    s.BindValue(5, lastValue_.get());
    s.BindValue(6, lastPath_.get());
    s.BindInt(7, lastPosition_);
  }
  s.BindInt(8, static_cast<int64_t>(count));
  size_t fetched = 0;
  while (s.Step()) {
    keys.push_back({s.Int(0), static_cast<int>(s.Int(1))});
    ++fetched;
    if (fetched == count) {
      lastPath_ = s.Value(2);
      lastValue_ = s.Value(3);
      lastPosition_ = s.Int(1);
    }
  }
  started_ = true;
  if (fetched < count) atEnd_ = true;
  return fetched;
}

}  // namespace mv
