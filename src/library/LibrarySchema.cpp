#include "library/LibrarySchema.h"

#include <iterator>
#include <map>

#include "library/SqliteError.h"
#include "library/SqliteStatement.h"

namespace mv {
namespace {

// Each step takes the schema from the version before it to its own. A new
// version adds a step; an index of an older version is brought up to date
// step by step when it is opened for writing.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE recordings(
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  size INTEGER NOT NULL,
  mtime_ns INTEGER NOT NULL,
  status TEXT NOT NULL CHECK(status IN ('read', 'refused', 'stopped')),
  message BLOB NOT NULL,
  suggested_name BLOB NOT NULL,
  first_time REAL,
  last_time REAL,
  duration_s REAL NOT NULL,
  record_count INTEGER NOT NULL,
  log_count INTEGER NOT NULL,
  separators TEXT NOT NULL,
  sq_skip INTEGER NOT NULL);
CREATE TABLE logs(
  recording_id INTEGER NOT NULL,
  position INTEGER NOT NULL,
  start_text BLOB NOT NULL, end_text BLOB NOT NULL, freq_text BLOB NOT NULL,
  level_text BLOB NOT NULL, mode_text BLOB NOT NULL, audio_start_text BLOB NOT NULL,
  audio_end_text BLOB NOT NULL, various_text BLOB NOT NULL,
  start_time REAL NOT NULL,
  end_time REAL NOT NULL,
  start_pos INTEGER NOT NULL,
  end_pos INTEGER NOT NULL,
  rx_mode INTEGER NOT NULL,
  mode_box INTEGER NOT NULL,
  freq_hz INTEGER NOT NULL,
  level INTEGER NOT NULL,
  info BLOB NOT NULL,
  PRIMARY KEY(recording_id, position)) WITHOUT ROWID;
CREATE INDEX logs_by_start ON logs(start_time, mode_box);
CREATE INDEX logs_by_freq ON logs(freq_hz);
CREATE TABLE frequencies(
  freq_hz INTEGER PRIMARY KEY,
  freq_text BLOB NOT NULL);
CREATE TABLE beacons(
  recording_id INTEGER NOT NULL,
  record_index INTEGER NOT NULL,
  byte_pos INTEGER NOT NULL,
  time REAL,
  timing_text BLOB NOT NULL, position_text BLOB NOT NULL,
  message_hex BLOB NOT NULL, identity BLOB NOT NULL, position_info BLOB NOT NULL,
  hex_id TEXT NOT NULL, country TEXT NOT NULL, protocol TEXT NOT NULL,
  details_csv BLOB NOT NULL,
  PRIMARY KEY(recording_id, record_index)) WITHOUT ROWID;
CREATE INDEX beacons_by_time ON beacons(time);
)sql",
    // Version 2: why a recording was not read through (kept so that the
    // next run lists it again rather than calling it unchanged), whether it
    // lay in a folder that could not be reached at the last run, the logs
    // heard to their end, and the names imported for frequencies and IDs.
    // A version 1 library keeps every row; its refused and stopped
    // recordings get the problem their status tells.
    R"sql(
ALTER TABLE recordings ADD COLUMN problem INTEGER NOT NULL DEFAULT 0;
ALTER TABLE recordings ADD COLUMN offline INTEGER NOT NULL DEFAULT 0;
UPDATE recordings SET problem = CASE status WHEN 'refused' THEN 1 WHEN 'stopped' THEN 2 ELSE 0 END;
CREATE TABLE heard(
  recording_id INTEGER NOT NULL,
  position INTEGER NOT NULL,
  PRIMARY KEY(recording_id, position)) WITHOUT ROWID;
CREATE TABLE channel_names(
  freq_hz INTEGER PRIMARY KEY,
  name BLOB NOT NULL);
CREATE TABLE radio_ids(
  radio_id INTEGER PRIMARY KEY,
  name BLOB NOT NULL);
)sql",
};
static_assert(std::size(kMigrations) == kLibrarySchemaVersion);

using TableShapes = std::map<std::string, std::string>;

// Each table's columns as "name type notnull pk;" in their order.
TableShapes ShapesOf(sqlite3* db) {
  TableShapes shapes;
  SqliteStatement s(db,
                    "SELECT m.name, p.name, p.type, p.\"notnull\", p.pk "
                    "FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
                    "WHERE m.type = 'table' ORDER BY m.name, p.cid");
  while (s.Step()) {
    std::string& shape = shapes[s.Bytes(0)];
    shape += s.Bytes(1) + ' ' + s.Bytes(2) + ' ' + std::to_string(s.Int(3)) + ' ' +
             std::to_string(s.Int(4)) + ';';
  }
  return shapes;
}

// The tables of version `version` as this program makes them, in a
// database of its own in memory.
TableShapes ShapesOfVersion(int version) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  struct Closer {
    sqlite3* db;
    ~Closer() { sqlite3_close_v2(db); }
  } closer{raw};
  if (rc != SQLITE_OK) throw SqliteError(raw, rc);
  for (int v = 1; v <= version; ++v) {
    char* message = nullptr;
    const int step = sqlite3_exec(raw, LibraryMigrationSql(v), nullptr, nullptr, &message);
    if (step != SQLITE_OK) {
      const std::string text = message ? message : sqlite3_errstr(step);
      sqlite3_free(message);
      throw SqliteError(step, text);
    }
  }
  return ShapesOf(raw);
}

int64_t PragmaInt(sqlite3* db, const char* sql) {
  SqliteStatement s(db, sql);
  s.Step();
  return s.Int(0);
}

}  // namespace

const char* LibraryMigrationSql(int version) { return kMigrations[version - 1]; }

LibraryFileLook LookAtLibraryFile(sqlite3* db) {
  LibraryFileLook look;
  const int64_t tableCount = PragmaInt(db, "SELECT count(*) FROM sqlite_schema");
  look.Version = static_cast<int>(PragmaInt(db, "PRAGMA user_version"));
  look.ApplicationId = static_cast<int32_t>(PragmaInt(db, "PRAGMA application_id"));
  if (look.ApplicationId != 0 && look.ApplicationId != kLibraryApplicationId) {
    look.Kind = LibraryFileKind::Foreign;
  } else if (look.Version > kLibrarySchemaVersion) {
    look.Kind = LibraryFileKind::Newer;
  } else if (look.Version <= 0) {
    look.Kind = tableCount == 0 ? LibraryFileKind::Empty : LibraryFileKind::Unversioned;
  } else {
    // Every table this program made for that version, column for column;
    // a user's own table or index beside them does no harm.
    const TableShapes ours = ShapesOfVersion(look.Version);
    const TableShapes theirs = ShapesOf(db);
    look.Kind = LibraryFileKind::Library;
    for (const auto& [table, shape] : ours) {
      const auto it = theirs.find(table);
      if (it == theirs.end() || it->second != shape) look.Kind = LibraryFileKind::Foreign;
    }
  }
  return look;
}

}  // namespace mv
