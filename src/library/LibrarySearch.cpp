#include "library/LibrarySearch.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "library/CsvField.h"
#include "library/SqliteStatement.h"
#include "logs/RxMode.h"
#include "output/CsvText.h"
#include "platform/DateTime.h"

namespace mv {
namespace {

// Stored and searched date-times come from the same whole-second texts
// through the same arithmetic; half a millisecond covers the last bit.
constexpr double kTimeSlack = 0.0005 / 86400;

struct Sql {
  std::string where;
  std::vector<std::pair<int, std::string>> blobs;  // (parameter, bytes)
  std::vector<std::pair<int, double>> reals;
};

Sql WhereClause(const LibraryQuery& q) {
  Sql s;
  const LogFilter& f = q.Filter;
  std::string& w = s.where;
  const auto and_ = [&w](const std::string& cond) {
    w += w.empty() ? " WHERE " : " AND ";
    w += cond;
  };
  std::string boxes;
  bool all = true;
  for (int i = 0; i < kModeFilterCount; ++i) {
    if (!f.Mode[i]) {
      all = false;
      continue;
    }
    if (!boxes.empty()) boxes += ',';
    boxes += std::to_string(i);
  }
  // Logs of no box (receive mode 0) pass every mode filter.
  if (!all) and_("l.mode_box IN (-1" + (boxes.empty() ? "" : "," + boxes) + ")");
  if (!f.FreqAll && !f.FreqText.empty()) {
    if (f.FreqTextUnmatchable) and_("0");
    // instr() over blobs: case-sensitive and byte for byte, like the window.
    and_("l.freq_hz IN (SELECT freq_hz FROM frequencies WHERE instr(freq_text, ?1) > 0)");
    s.blobs.emplace_back(1, f.FreqText);
  }
  if (!f.CodeAll && !f.CodeText.empty()) {
    if (f.CodeTextUnmatchable) and_("0");
    and_("instr(l.info, ?2) > 0");
    s.blobs.emplace_back(2, f.CodeText);
  }
  if (q.From) {
    and_("l.start_time >= ?3");
    s.reals.emplace_back(3, *q.From - kTimeSlack);
  }
  if (q.To) {
    and_("l.start_time <= ?4");
    s.reals.emplace_back(4, *q.To + kTimeSlack);
  }
  // One look into the heard marks' key per log: marks cost the search
  // nothing when unused and little when used.
  if (!q.NameText.empty()) {
    // Both name lists are looked at once per search, not once per log:
    // the frequencies and the IDs whose names match, then each log's
    // frequency and the ten digits after its "Group:" and its "User:".
    const auto idNamed = [](const char* marker, int length) {
      const std::string at = "instr(l.info, '" + std::string(marker) + "')";
      return "(l.rx_mode = " + std::to_string(kRxModeDmr) + " AND " + at +
             " > 0 AND CAST(substr(l.info, " + at + " + " + std::to_string(length) +
             ", 10) AS TEXT) IN (SELECT substr('000000000' || radio_id, -10, 10) FROM radio_ids "
             "WHERE instr(upper(name), ?9) > 0))";
    };
    and_("(l.freq_hz IN (SELECT freq_hz FROM channel_names WHERE instr(upper(name), ?9) > 0) OR " +
         idNamed("Group:", 6) + " OR " + idNamed("User:", 5) + ")");
    std::string upper = q.NameText;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s.blobs.emplace_back(9, upper);
  }
  if (q.UnheardOnly)
    and_(
        "NOT EXISTS (SELECT 1 FROM heard h WHERE h.recording_id = l.recording_id AND "
        "h.position = l.position)");
  return s;
}

// Cell texts depend on the locale's date and time separators: a log
// indexed under other separators is drawn again from its numbers.
void RedrawDates(const SqliteStatement& row, bool sqSkip, LibraryHit& hit) {
  TLogInfo log;
  log.StartTime = row.Real(11);
  log.EndTime = row.Real(12);
  log.StartPos = row.Int(13);
  log.EndPos = row.Int(14);
  log.RxMode = static_cast<int32_t>(row.Int(15));
  log.Freq = static_cast<int32_t>(row.Int(16));
  log.Level = static_cast<int32_t>(row.Int(17));
  log.HuzuiInfo = row.Bytes(18);
  hit.Cells = LogRowCells(log, sqSkip);
}

// What every search reads of a log, in the order FillHit takes it.
constexpr const char* kHitColumns =
    "SELECT r.id, r.path, l.position, l.start_text, l.end_text, l.freq_text, "
    "l.level_text, l.mode_text, l.audio_start_text, l.audio_end_text, "
    "l.various_text, l.start_time, l.end_time, l.start_pos, l.end_pos, "
    "l.rx_mode, l.freq_hz, l.level, l.info, r.separators, r.sq_skip, r.size, r.mtime_ns "
    "FROM logs l JOIN recordings r ON r.id = l.recording_id";

// The heard mark as column 23 and the channel name as 24, where the
// library has them.
std::string HitColumns(const LibraryDatabase& db) {
  std::string sql = kHitColumns;
  const std::string heard =
      db.Version() >= 2 ? ", EXISTS (SELECT 1 FROM heard h WHERE h.recording_id = l.recording_id "
                          "AND h.position = l.position), (SELECT name FROM channel_names c "
                          "WHERE c.freq_hz = l.freq_hz)"
                        : ", 0, NULL";
  sql.insert(sql.find(" FROM logs l"), heard);
  return sql;
}

void FillHit(const SqliteStatement& s, const std::string& separators, LibraryHit& hit) {
  hit.RecordingId = s.Int(0);
  hit.Path = s.Bytes(1);
  hit.Position = static_cast<int>(s.Int(2));
  hit.StartTime = s.Real(11);
  hit.EndTime = s.Real(12);
  hit.StartPos = s.Int(13);
  hit.EndPos = s.Int(14);
  hit.RecordingSize = s.Int(21);
  hit.RecordingMtimeNs = s.Int(22);
  hit.Heard = s.Int(23) != 0;
  hit.RxMode = static_cast<int32_t>(s.Int(15));
  hit.Name = s.IsNull(24) ? std::string() : s.Bytes(24);
  if (s.View(19) == separators) {
    for (int col = 0; col < kLogGridColCount; ++col) hit.Cells[col] = s.View(3 + col);
  } else {
    RedrawDates(s, s.Int(20) != 0, hit);
  }
}

// The talk group and the user a DMR log's VARIOUS text names ("Group:"
// and "User:", each with ten digits), from the imported ID list, which
// holds talk groups and users alike; looked up only where some were
// imported. The list is the DMR network's: a TETRA or NXDN log's IDs are
// numbers of another system, and the DMR names would be wrong for them.
class UserNames {
 public:
  explicit UserNames(const LibraryDatabase& db) {
    if (db.NameCount(LibraryDatabase::NameKind::RadioIds) > 0)
      lookup_.emplace(db.Handle(), "SELECT name FROM radio_ids WHERE radio_id = ?1");
  }
  void AddTo(LibraryHit& hit) {
    if (!lookup_ || hit.RxMode != kRxModeDmr) return;
    const std::string& info = hit.Cells[kLogColVarious];
    for (const std::string_view marker : {"Group:", "User:"}) {
      const size_t at = info.find(marker);
      if (at == std::string::npos || at + marker.size() + 10 > info.size()) continue;
      int64_t id = 0;
      bool digits = true;
      for (size_t i = at + marker.size(); i < at + marker.size() + 10; ++i) {
        digits &= info[i] >= '0' && info[i] <= '9';
        id = id * 10 + (info[i] - '0');
      }
      if (!digits) continue;
      lookup_->BindInt(1, id);
      if (lookup_->Step()) hit.Name += (hit.Name.empty() ? "" : " / ") + lookup_->Bytes(0);
      lookup_->Reset();
    }
  }

 private:
  std::optional<SqliteStatement> lookup_;
};

std::string CurrentSeparators() {
  const FormatSettings& fs = GlobalFormatSettings();
  return {fs.DateSeparator, fs.TimeSeparator};
}

}  // namespace

std::string LibraryWhereSql(const LibraryQuery& query) { return WhereClause(query).where; }

void BindLibraryWhere(SqliteStatement& s, const LibraryQuery& query) {
  const Sql where = WhereClause(query);
  for (const auto& [index, bytes] : where.blobs) s.BindBlob(index, bytes);
  for (const auto& [index, value] : where.reals) s.BindReal(index, value);
}

void ForEachLibraryHit(const LibraryDatabase& db, const LibraryQuery& query,
                       const std::function<void(const LibraryHit&)>& onHit) {
  SqliteStatement s(db.Handle(),
                    HitColumns(db) + LibraryWhereSql(query) + " ORDER BY r.path, l.position");
  BindLibraryWhere(s, query);
  const std::string separators = CurrentSeparators();
  UserNames users(db);
  LibraryHit hit;
  while (s.Step()) {
    FillHit(s, separators, hit);
    users.AddTo(hit);
    onHit(hit);
  }
}

int64_t CountLibraryHits(const LibraryDatabase& db, const LibraryQuery& query) {
  SqliteStatement s(db.Handle(), "SELECT count(*) FROM logs l" + LibraryWhereSql(query));
  BindLibraryWhere(s, query);
  s.Step();
  return s.Int(0);
}

std::vector<LibraryHit> ReadLibraryHits(const LibraryDatabase& db,
                                        std::span<const LibraryHitKey> keys) {
  SqliteStatement s(db.Handle(), HitColumns(db) + " WHERE l.recording_id = ?1 AND l.position = ?2");
  const std::string separators = CurrentSeparators();
  UserNames users(db);
  std::vector<LibraryHit> hits(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    s.BindInt(1, keys[i].RecordingId);
    s.BindInt(2, keys[i].Position);
    if (s.Step()) {
      FillHit(s, separators, hits[i]);
      users.AddTo(hits[i]);
    }
    s.Reset();
  }
  return hits;
}

void MarkLibraryHeard(LibraryDatabase& db, std::span<const LibraryHitKey> keys, bool heard) {
  SqliteStatement begin(db.Handle(), "BEGIN IMMEDIATE");
  begin.Run();
  try {
    SqliteStatement s(db.Handle(), heard ? "INSERT OR IGNORE INTO heard VALUES(?1, ?2)"
                                         : "DELETE FROM heard WHERE recording_id = ?1 AND "
                                           "position = ?2");
    for (const LibraryHitKey& k : keys) {
      s.BindInt(1, k.RecordingId);
      s.BindInt(2, k.Position);
      s.Run();
    }
    SqliteStatement(db.Handle(), "COMMIT").Run();
  } catch (...) {
    sqlite3_exec(db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void ClearLibraryHeard(LibraryDatabase& db, const LibraryQuery& query) {
  LibraryQuery marked = query;
  marked.UnheardOnly = false;
  SqliteStatement s(db.Handle(),
                    "DELETE FROM heard WHERE (recording_id, position) IN (SELECT l.recording_id, "
                    "l.position FROM logs l" +
                        LibraryWhereSql(marked) + ")");
  BindLibraryWhere(s, marked);
  s.Run();
}

std::vector<LibraryHit> SearchLibrary(const LibraryDatabase& db, const LibraryQuery& query) {
  std::vector<LibraryHit> hits;
  ForEachLibraryHit(db, query, [&hits](const LibraryHit& h) { hits.push_back(h); });
  return hits;
}

std::string LibraryCsvTitle(Charset cs, bool names) {
  std::string title = "File";
  for (const char* header : kLogGridHeaders) {
    title += ',';
    title += header;
  }
  if (names) title += ",NAME";
  return EncodeForCharset(title, cs) + "\r\n";
}

void AppendLibraryCsvLine(std::string& out, const LibraryHit& hit, Charset cs, bool names) {
  AppendCsvField(out, hit.Path);
  for (const std::string& cell : hit.Cells) {
    out += ',';
    AppendCsvField(out, EncodeForCharset(cell, cs));
  }
  // Imported names are UTF-8, written as they are.
  if (names) {
    out += ',';
    AppendCsvField(out, hit.Name);
  }
  out += "\r\n";
}

}  // namespace mv
