#pragma once
// The search across the library: the main window's filters (mode boxes,
// frequency text, VARIOUS text, with their exact meaning) and a range of
// start date-times, over every log in the index.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/LibraryDatabase.h"
#include "library/SqliteStatement.h"
#include "output/CsvText.h"
#include "view/LogFilter.h"
#include "view/LogGridText.h"

namespace mv {

struct LibraryQuery {
  LogFilter Filter;
  // Logs whose start lies in [From, To]; each end may be open.
  std::optional<double> From, To;
  // Only the logs not marked heard (a library of version 2 or later).
  bool UnheardOnly = false;
  // Only the logs whose NAME holds this text, any case (the imported name
  // of their frequency, or of the DMR talk group or user in their VARIOUS
  // text).
  std::string NameText;
};

struct LibraryHit {
  int64_t RecordingId = 0;
  std::string Path;
  int Position = 0;  // the log's place in the recording's grid order
  double StartTime = 0, EndTime = 0;
  int64_t StartPos = 0, EndPos = 0;  // the log's sound, file offsets
  // The recording's size and modification time when it was indexed: a
  // file that differs is no longer the one these offsets were read from.
  int64_t RecordingSize = 0, RecordingMtimeNs = 0;
  bool Heard = false;  // played to its end in the window
  int32_t RxMode = 0;  // the log's receive mode (logs/RxMode.h)
  // The imported names: the channel of its frequency, then " / " and, for
  // a DMR log, the talk group and the user of the radio IDs its VARIOUS
  // text carries ("Group:0000005678", "User:0001234567").
  std::string Name;
  // The log grid row as the main window shows it now.
  std::array<std::string, kLogGridColCount> Cells;
};

// Calls `onHit` for each matching log: recordings in byte order of their
// paths, each one's logs in grid order. Throws SqliteError.
void ForEachLibraryHit(const LibraryDatabase& db, const LibraryQuery& query,
                       const std::function<void(const LibraryHit&)>& onHit);
std::vector<LibraryHit> SearchLibrary(const LibraryDatabase& db, const LibraryQuery& query);

// How many logs the query admits. Throws SqliteError.
int64_t CountLibraryHits(const LibraryDatabase& db, const LibraryQuery& query);

// One log in the index.
struct LibraryHitKey {
  int64_t RecordingId = 0;
  int Position = 0;
};
// The hits of `keys`, in their order; a key the index no longer holds
// (indexed again meanwhile) gives a hit with no path and empty cells.
// Throws SqliteError.
std::vector<LibraryHit> ReadLibraryHits(const LibraryDatabase& db,
                                        std::span<const LibraryHitKey> keys);

// Marks the logs `keys` heard (`heard`) or not, in one transaction.
// Throws SqliteError.
void MarkLibraryHeard(LibraryDatabase& db, std::span<const LibraryHitKey> keys, bool heard);
// Clears the heard marks of the logs `query` admits (every log's with the
// empty query). Throws SqliteError.
void ClearLibraryHeard(LibraryDatabase& db, const LibraryQuery& query);

// The query as SQL over "logs l": " WHERE ..." (empty when it admits every
// log), and its values bound to a statement made with it (parameters 1 to
// 4). The one translation of the filters the searches share.
std::string LibraryWhereSql(const LibraryQuery& query);
void BindLibraryWhere(SqliteStatement& s, const LibraryQuery& query);

// The CSV export of hits: "File," and the log grid's title row, then per
// hit the recording's path and the log's row, every line ending in CR LF.
// The rows are in the user's character set like every export; the path
// keeps its bytes as the file system gave them. Every field is written
// as CsvField.h says (RFC 4180, control characters made blanks, formulas
// made text).
// With `names`, a NAME column closes the title and every line.
std::string LibraryCsvTitle(Charset cs, bool names = false);
void AppendLibraryCsvLine(std::string& out, const LibraryHit& hit, Charset cs, bool names = false);

}  // namespace mv
