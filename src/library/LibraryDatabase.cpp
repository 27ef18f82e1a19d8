#include "library/LibraryDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "library/SqliteError.h"
#include "library/SqliteStatement.h"
#include "sys/FileStatus.h"

namespace mv {
namespace {

std::string Refusal(const std::string& path, const std::string& why) {
  return "Cannot use the library \"" + path + "\": " + why;
}

void BindOptionalReal(SqliteStatement& s, int index, const std::optional<double>& v) {
  if (v)
    s.BindReal(index, *v);
  else
    s.BindNull(index);
}

// The file name as an SQLite URI that means that file and nothing else:
// absolute, every byte but letters, digits and "-._~/" percent-escaped, so
// that neither "file:" in front nor "?" or "#" inside is read as a part of
// a URI. A path a user gives is never handed to SQLite as it stands.
std::string FileUri(const std::string& path, bool immutable) {
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(path, ec).native();
  if (ec) absolute = path;
  std::string uri = "file:";
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : absolute) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || c == '/') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[b >> 4];
      uri += kHex[b & 15];
    }
  }
  if (immutable) uri += "?immutable=1";
  return uri;
}

std::string FolderOfLibrary(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().native() : std::string(".");
}

// SQLite keeps a library's -wal and -shm files beside it; a reader makes
// or writes them too. Where it may not, the file is read as immutable.
bool CanWriteBesideLibrary(const std::string& path) {
  const std::string folder = FolderOfLibrary(path);
  if (!PathWritable(folder)) return false;
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = path + suffix;
    if (PathExists(side) && !PathWritable(side)) return false;
  }
  return true;
}

LibraryOpenOutcome OutcomeOfError(const SqliteError& e) {
  switch (e.Code()) {
    case SQLITE_NOTADB: return LibraryOpenOutcome::NotADatabase;
    case SQLITE_CORRUPT: return LibraryOpenOutcome::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return LibraryOpenOutcome::Locked;
    default: return LibraryOpenOutcome::Failed;
  }
}

std::string WhyOfError(const SqliteError& e) {
  switch (e.Code()) {
    case SQLITE_NOTADB: return "it is not a library of recordings (not a database)";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program is using it (database is locked)";
    default: return e.what();
  }
}

// Why a file that is no library of this program (or not yet one) is refused.
std::string WhyNotOurs(const LibraryFileLook& look) {
  switch (look.Kind) {
    case LibraryFileKind::Newer:
      return "a newer version of the program made it (library version " +
             std::to_string(look.Version) + ", this program reads up to " +
             std::to_string(kLibrarySchemaVersion) + ")";
    case LibraryFileKind::Unversioned: return "it is a database, but not a library of recordings";
    case LibraryFileKind::Empty: return "it holds no index yet (run --index first)";
    default: return "not a library of this program";
  }
}

LibraryOpenOutcome OutcomeOfLook(const LibraryFileLook& look) {
  switch (look.Kind) {
    case LibraryFileKind::Library: return LibraryOpenOutcome::Opened;
    case LibraryFileKind::Newer: return LibraryOpenOutcome::Newer;
    case LibraryFileKind::Empty: return LibraryOpenOutcome::NoIndexYet;
    default: return LibraryOpenOutcome::NotOurs;
  }
}

uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The database header (the first 100 bytes): the SQLite magic, then the
// user version at 60 and the application id at 68, both big-endian.
bool HeaderSaysLibrary(const std::string& path) {
  unsigned char header[100] = {};
  if (ReadFileStart(path, header, sizeof header) != static_cast<int64_t>(sizeof header))
    return false;
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return false;
  const auto version = static_cast<int32_t>(BigEndian32(header + 60));
  const auto id = static_cast<int32_t>(BigEndian32(header + 68));
  return id == kLibraryApplicationId ||
         (id == 0 && version >= 1 && version <= kLibrarySchemaVersion);
}

// What the database header tells before SQLite may open the file: SQLite
// makes -wal and -shm files beside a database in WAL mode as soon as it
// reads it, so another program's database is refused on its first 100
// bytes where they are enough. A file too short for a header is left to
// SQLite (an empty file is a new library).
struct HeaderLook {
  bool Read = false;  // the file had a header to look at
  bool Wal = false;   // in WAL mode: SQLite would make files beside it
  bool NotSqlite = false;
  std::optional<LibraryFileLook> Refused;
};

HeaderLook LookAtHeader(const std::string& path) {
  HeaderLook h;
  unsigned char header[100] = {};
  if (ReadFileStart(path, header, sizeof header) != static_cast<int64_t>(sizeof header)) return h;
  h.Read = true;
  LibraryFileLook look;
  if (std::memcmp(header, "SQLite format 3", 16) != 0) {
    h.NotSqlite = true;
    look.Kind = LibraryFileKind::Foreign;
    h.Refused = look;
    return h;
  }
  h.Wal = header[18] == 2 || header[19] == 2;
  look.Version = static_cast<int32_t>(BigEndian32(header + 60));
  look.ApplicationId = static_cast<int32_t>(BigEndian32(header + 68));
  if (look.ApplicationId != 0 && look.ApplicationId != kLibraryApplicationId) {
    look.Kind = LibraryFileKind::Foreign;
  } else if (look.Version > kLibrarySchemaVersion) {
    look.Kind = LibraryFileKind::Newer;
  } else if (look.Version <= 0 && look.ApplicationId == 0 && h.Wal) {
    // This program never leaves a database in WAL mode without its version.
    look.Kind = LibraryFileKind::Unversioned;
  } else {
    return h;
  }
  h.Refused = look;
  return h;
}

}  // namespace

LibraryDatabase::LibraryDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

LibraryDatabase::~LibraryDatabase() { sqlite3_close_v2(db_); }

void LibraryDatabase::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw SqliteError(rc, text);
  }
}

std::unique_ptr<LibraryDatabase> LibraryDatabase::Connect(const std::string& path, int flags,
                                                          bool immutable) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(FileUri(path, immutable).c_str(), &raw,
                                 flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<LibraryDatabase> db(new LibraryDatabase(raw, path));
  if (rc != SQLITE_OK) throw SqliteError(raw, rc);
  sqlite3_extended_result_codes(raw, 0);
  // Another writer holds the index for one batch at a time: wait that long.
  sqlite3_busy_timeout(raw, 2000);
  return db;
}

LibraryOpenResult LibraryDatabase::OpenLibrary(const std::string& path, Access access,
                                               const LibraryOpenOptions& options) {
  LibraryOpenResult result;
  const auto refuse = [&](LibraryOpenOutcome outcome, const std::string& why) {
    result.Outcome = outcome;
    result.Error = Refusal(path, why);
    result.Reason = why;
    return std::move(result);
  };
  // SQLite would open a named pipe or a device as it opens a file, and
  // wait on it for ever; StatPath never opens it.
  PathFacts facts;
  const bool exists = StatPath(path, facts) == 0;
  if (exists && facts.Kind != PathKind::File)
    return refuse(LibraryOpenOutcome::NotRegular, "not a regular file");
  const HeaderLook header = exists ? LookAtHeader(path) : HeaderLook{};
  if (header.Refused) {
    if (header.NotSqlite)
      return refuse(LibraryOpenOutcome::NotADatabase,
                    "it is not a library of recordings (not a database)");
    return refuse(OutcomeOfLook(*header.Refused), WhyNotOurs(*header.Refused));
  }
  try {
    LibraryFileLook look;
    // A database in WAL mode is first looked at as immutable, which makes
    // nothing beside it: another program's with a version number of ours
    // is told by its tables.
    if (header.Wal) {
      look = LookAtLibraryFile(Connect(path, SQLITE_OPEN_READONLY, true)->db_);
      if (look.Kind != LibraryFileKind::Library)
        return refuse(OutcomeOfLook(look), WhyNotOurs(look));
    }
    if (access == Access::ReadOnly) {
      const bool canWrite =
          options.CanWriteBeside ? options.CanWriteBeside(path) : CanWriteBesideLibrary(path);
      std::unique_ptr<LibraryDatabase> db =
          Connect(path, SQLITE_OPEN_READONLY, exists && !canWrite);
      look = LookAtLibraryFile(db->db_);
      if (look.Kind != LibraryFileKind::Library)
        return refuse(OutcomeOfLook(look), WhyNotOurs(look));
      db->version_ = look.Version;
      result.Db = std::move(db);
      result.Outcome = LibraryOpenOutcome::Opened;
      return result;
    }
    // Read-only first, so that a file that is no index of ours is never
    // written to; the look is taken again once it is open for writing, in
    // case another program put a file there meanwhile.
    const auto writable = [](const LibraryFileLook& l) {
      return l.Kind == LibraryFileKind::Library || l.Kind == LibraryFileKind::Empty;
    };
    if (exists && facts.Size > 0) {
      look = LookAtLibraryFile(Connect(path, SQLITE_OPEN_READONLY, false)->db_);
      if (!writable(look)) return refuse(OutcomeOfLook(look), WhyNotOurs(look));
    }
    // SQLite says no more than "unable to open database file" where the
    // folder takes no new file (a read-only mount, an immutable folder),
    // and it needs one for its journal and -wal beside the library.
    if (const std::string folder = FolderOfLibrary(path); !PathWritable(folder))
      return refuse(LibraryOpenOutcome::Failed, "its folder \"" + folder + "\" is read-only");
    std::unique_ptr<LibraryDatabase> db =
        Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
    look = LookAtLibraryFile(db->db_);
    if (!writable(look)) return refuse(OutcomeOfLook(look), WhyNotOurs(look));
    if (look.Kind == LibraryFileKind::Library && options.QuickCheck) {
      // A damaged library answers some questions and fails others; an
      // indexing run over it would report success while every search
      // fails. The quick check reads every page once.
      SqliteStatement check(db->db_, "PRAGMA quick_check(1)");
      if (check.Step() && check.View(0) != "ok")
        return refuse(LibraryOpenOutcome::Damaged,
                      "it is damaged (" + check.Bytes(0) + "); " + kLibraryRebuildAdvice);
    }
    // Readers (a search, the window) go on while the indexer writes.
    db->Exec("PRAGMA journal_mode=WAL");
    db->Exec("PRAGMA synchronous=NORMAL");
    if (look.Version < kLibrarySchemaVersion) db->Migrate(look.Version);
    // A library made before the application id existed gets it now.
    if (look.ApplicationId == 0)
      db->Exec(("PRAGMA application_id=" + std::to_string(kLibraryApplicationId)).c_str());
    result.Db = std::move(db);
    result.Outcome = LibraryOpenOutcome::Opened;
    return result;
  } catch (const SqliteError& e) {
    if (e.Code() == SQLITE_CORRUPT)
      return refuse(LibraryOpenOutcome::Damaged,
                    std::string("it is damaged; ") + kLibraryRebuildAdvice);
    return refuse(OutcomeOfError(e), WhyOfError(e));
  }
}

LibraryOpenResult LibraryDatabase::CheckReplaceable(const std::string& path) {
  LibraryOpenResult result;
  const auto refuse = [&](LibraryOpenOutcome outcome, const std::string& why) {
    result.Outcome = outcome;
    result.Error = Refusal(path, why);
    result.Reason = why;
    return std::move(result);
  };
  PathFacts facts;
  if (const int error = StatPath(path, facts)) {
    if (error != ENOENT) return refuse(LibraryOpenOutcome::Failed, std::strerror(error));
    result.Outcome = LibraryOpenOutcome::Opened;
    return result;
  }
  if (facts.Kind != PathKind::File)
    return refuse(LibraryOpenOutcome::NotRegular, "not a regular file");
  const HeaderLook header = LookAtHeader(path);
  // Not an SQLite file at all: it may be a library too damaged to say so,
  // which the look below judges by its first page.
  if (header.Refused && !header.NotSqlite)
    return refuse(OutcomeOfLook(*header.Refused), WhyNotOurs(*header.Refused));
  if (facts.Size > 0) {
    try {
      const LibraryFileLook look =
          LookAtLibraryFile(Connect(path, SQLITE_OPEN_READONLY, header.Wal)->db_);
      if (look.Kind != LibraryFileKind::Library && look.Kind != LibraryFileKind::Empty)
        return refuse(OutcomeOfLook(look), WhyNotOurs(look));
    } catch (const SqliteError& e) {
      if (e.Code() == SQLITE_BUSY || e.Code() == SQLITE_LOCKED)
        return refuse(OutcomeOfError(e), WhyOfError(e));
      // Too damaged for SQLite to tell: its first page must still say it
      // is a library of this program.
      if (!HeaderSaysLibrary(path))
        return refuse(LibraryOpenOutcome::NotOurs, "not a library of this program");
    }
  }
  result.Outcome = LibraryOpenOutcome::Opened;
  return result;
}

std::unique_ptr<LibraryDatabase> LibraryDatabase::Open(const std::string& path, Access access,
                                                       std::string& error) {
  LibraryOpenResult r = OpenLibrary(path, access);
  error = std::move(r.Error);
  return std::move(r.Db);
}

void LibraryDatabase::Migrate(int fromVersion) {
  Exec("BEGIN IMMEDIATE");
  try {
    SqliteStatement versionQuery(db_, "PRAGMA user_version");
    versionQuery.Step();
    // Another program may have brought it up to date meanwhile.
    int version = std::max(fromVersion, static_cast<int>(versionQuery.Int(0)));
    versionQuery = SqliteStatement();
    for (int next = version + 1; next <= kLibrarySchemaVersion; ++next) {
      Exec(LibraryMigrationSql(next));
      version = next;
    }
    Exec(("PRAGMA user_version=" + std::to_string(version)).c_str());
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::vector<LibraryDatabase::KnownRecording> LibraryDatabase::Recordings() const {
  std::vector<KnownRecording> out;
  SqliteStatement s(db_, version_ >= 2 ? "SELECT id, path, size, mtime_ns, problem, offline "
                                         "FROM recordings ORDER BY path"
                                       : "SELECT id, path, size, mtime_ns, 0, 0 "
                                         "FROM recordings ORDER BY path");
  while (s.Step())
    out.push_back({s.Int(0), s.Bytes(1), s.Int(2), s.Int(3), RecordingProblemFromValue(s.Int(4)),
                   s.Int(5) != 0});
  return out;
}

void LibraryDatabase::SetOffline(const std::vector<int64_t>& ids, bool offline) {
  if (ids.empty()) return;
  Exec("BEGIN IMMEDIATE");
  try {
    SqliteStatement mark(db_, "UPDATE recordings SET offline = ?2 WHERE id = ?1");
    for (const int64_t id : ids) {
      mark.BindInt(1, id);
      mark.BindInt(2, offline ? 1 : 0);
      mark.Run();
    }
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::vector<LibraryDatabase::ProblemRecording> LibraryDatabase::ProblemRecordings() const {
  std::vector<ProblemRecording> out;
  if (version_ < 2) return out;
  SqliteStatement s(
      db_, "SELECT path, problem, message FROM recordings WHERE problem <> 0 ORDER BY path");
  while (s.Step()) out.push_back({s.Bytes(0), RecordingProblemFromValue(s.Int(1)), s.Bytes(2)});
  return out;
}

std::vector<int64_t> LibraryDatabase::OfflineIds() const {
  std::vector<int64_t> out;
  if (version_ < 2) return out;
  SqliteStatement s(db_, "SELECT id FROM recordings WHERE offline <> 0 ORDER BY id");
  while (s.Step()) out.push_back(s.Int(0));
  return out;
}

void LibraryDatabase::ReplaceNames(NameKind kind,
                                   const std::vector<std::pair<int64_t, std::string>>& entries) {
  const bool channels = kind == NameKind::Channels;
  Exec("BEGIN IMMEDIATE");
  try {
    Exec(channels ? "DELETE FROM channel_names" : "DELETE FROM radio_ids");
    SqliteStatement add(db_, channels ? "INSERT INTO channel_names VALUES(?1, ?2)"
                                      : "INSERT INTO radio_ids VALUES(?1, ?2)");
    for (const auto& [number, name] : entries) {
      add.BindInt(1, number);
      add.BindBlob(2, name);
      add.Run();
    }
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

int64_t LibraryDatabase::NameCount(NameKind kind) const {
  if (version_ < 2) return 0;
  SqliteStatement s(db_, kind == NameKind::Channels ? "SELECT count(*) FROM channel_names"
                                                    : "SELECT count(*) FROM radio_ids");
  s.Step();
  return s.Int(0);
}

std::optional<std::pair<double, double>> LibraryDatabase::LogTimeRange() const {
  // Each end from the start-time index alone.
  SqliteStatement first(db_, "SELECT min(start_time) FROM logs");
  SqliteStatement last(db_, "SELECT max(start_time) FROM logs");
  if (!first.Step() || !last.Step() || first.IsNull(0)) return std::nullopt;
  return std::make_pair(first.Real(0), last.Real(0));
}

int64_t LibraryDatabase::LogTotal() const {
  SqliteStatement s(db_, "SELECT count(*) FROM logs");
  s.Step();
  return s.Int(0);
}

void LibraryDatabase::Store(const std::vector<IndexedRecording>& batch,
                            const std::vector<int64_t>& dropIds) {
  Exec("BEGIN IMMEDIATE");
  try {
    SqliteStatement findId(db_, "SELECT id FROM recordings WHERE path = ?1");
    SqliteStatement dropLogs(db_, "DELETE FROM logs WHERE recording_id = ?1");
    SqliteStatement dropBeacons(db_, "DELETE FROM beacons WHERE recording_id = ?1");
    SqliteStatement dropHeard(db_, "DELETE FROM heard WHERE recording_id = ?1");
    SqliteStatement dropRecording(db_, "DELETE FROM recordings WHERE id = ?1");
    const auto drop = [&](int64_t id) {
      for (SqliteStatement* s : {&dropLogs, &dropBeacons, &dropHeard, &dropRecording}) {
        s->BindInt(1, id);
        s->Run();
      }
    };
    for (const int64_t id : dropIds) drop(id);

    SqliteStatement addRecording(
        db_,
        "INSERT INTO recordings(path, size, mtime_ns, status, message, suggested_name, "
        "first_time, last_time, duration_s, record_count, log_count, separators, sq_skip, "
        "problem) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    SqliteStatement addLog(db_,
                           "INSERT INTO logs VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                           "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)");
    SqliteStatement addFrequency(
        db_, "INSERT OR IGNORE INTO frequencies(freq_hz, freq_text) VALUES(?1, ?2)");
    SqliteStatement addBeacon(db_,
                              "INSERT INTO beacons VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                              "?10, ?11, ?12, ?13)");
    // A recording read again keeps the marks of its logs that are still
    // where they were: a file touched or copied without its time is the
    // same recording, and its listener's marks are worth keeping.
    SqliteStatement heardPlaces(db_,
                                "SELECT l.position, l.start_pos, l.end_pos, l.start_time "
                                "FROM heard h JOIN logs l ON l.recording_id = h.recording_id "
                                "AND l.position = h.position WHERE h.recording_id = ?1");
    SqliteStatement addHeard(db_, "INSERT OR IGNORE INTO heard VALUES(?1, ?2)");
    struct Place {
      int64_t Position, StartPos, EndPos;
      double StartTime;
    };
    for (const IndexedRecording& r : batch) {
      std::vector<Place> heard;
      findId.BindText(1, r.File.Path);
      while (findId.Step()) {
        heardPlaces.BindInt(1, findId.Int(0));
        while (heardPlaces.Step())
          heard.push_back(
              {heardPlaces.Int(0), heardPlaces.Int(1), heardPlaces.Int(2), heardPlaces.Real(3)});
        heardPlaces.Reset();
        drop(findId.Int(0));
      }
      findId.Reset();

      SqliteStatement& a = addRecording;
      a.BindText(1, r.File.Path);
      a.BindInt(2, r.File.Size);
      a.BindInt(3, r.File.MtimeNs);
      // Version 1's status column takes three words; the message tells
      // a file without records from a refused one.
      a.BindText(
          4, RecordingStatusWord(r.Status == RecordingStatus::NoRecords ? RecordingStatus::Refused
                                                                        : r.Status));
      a.BindBlob(5, r.Message);
      a.BindBlob(6, r.SuggestedName);
      BindOptionalReal(a, 7, r.FirstTime);
      BindOptionalReal(a, 8, r.LastTime);
      a.BindReal(9, r.DurationSeconds);
      a.BindInt(10, r.RecordCount);
      a.BindInt(11, r.LogCount);
      a.BindText(12, r.Separators);
      a.BindInt(13, r.SqSkip ? 1 : 0);
      a.BindInt(14, static_cast<int>(r.Problem));
      a.Run();
      const int64_t id = sqlite3_last_insert_rowid(db_);

      for (const IndexedLog& l : r.Logs) {
        addLog.BindInt(1, id);
        addLog.BindInt(2, l.Position);
        for (int col = 0; col < kLogGridColCount; ++col) addLog.BindBlob(3 + col, l.Cells[col]);
        addLog.BindReal(11, l.Log.StartTime);
        addLog.BindReal(12, l.Log.EndTime);
        addLog.BindInt(13, l.Log.StartPos);
        addLog.BindInt(14, l.Log.EndPos);
        addLog.BindInt(15, l.Log.RxMode);
        addLog.BindInt(16, l.ModeBox);
        addLog.BindInt(17, l.Log.Freq);
        addLog.BindInt(18, l.Log.Level);
        addLog.BindBlob(19, l.Log.HuzuiInfo);
        addLog.Run();
        addFrequency.BindInt(1, l.Log.Freq);
        addFrequency.BindBlob(2, l.Cells[kLogColFreq]);
        addFrequency.Run();
      }
      for (const Place& p : heard) {
        const auto log = std::find_if(r.Logs.begin(), r.Logs.end(), [&](const IndexedLog& l) {
          return l.Position == p.Position && l.Log.StartPos == p.StartPos &&
                 l.Log.EndPos == p.EndPos && l.Log.StartTime == p.StartTime;
        });
        if (log == r.Logs.end()) continue;
        addHeard.BindInt(1, id);
        addHeard.BindInt(2, p.Position);
        addHeard.Run();
      }
      for (const IndexedBeacon& b : r.Beacons) {
        addBeacon.BindInt(1, id);
        addBeacon.BindInt(2, b.RecordIndex);
        addBeacon.BindInt(3, b.BytePosition);
        BindOptionalReal(addBeacon, 4, b.Time);
        addBeacon.BindBlob(5, b.TimingText);
        addBeacon.BindBlob(6, b.PositionText);
        addBeacon.BindBlob(7, b.MessageHex);
        addBeacon.BindBlob(8, b.Identity);
        addBeacon.BindBlob(9, b.PositionInfo);
        addBeacon.BindText(10, b.HexId);
        addBeacon.BindText(11, b.CountryName);
        addBeacon.BindText(12, b.ProtocolName);
        addBeacon.BindBlob(13, b.DetailsCsv);
        addBeacon.Run();
      }
    }
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace mv
