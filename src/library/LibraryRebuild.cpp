#include "library/LibraryRebuild.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "library/LibraryDatabase.h"
#include "library/LibraryWalker.h"
#include "library/LibraryWriteLock.h"
#include "library/SqliteError.h"
#include "library/SqliteStatement.h"
#include "sys/FileSwap.h"

namespace mv {
namespace {

// Whatever the old library can still tell that the recordings cannot: the
// paths of recordings indexed from outside the paths of this run. Read row
// by row, so that damage further on keeps what came before it.
std::vector<std::string> SalvagePaths(const std::string& path) {
  std::vector<std::string> paths;
  std::string error;
  const std::unique_ptr<LibraryDatabase> old =
      LibraryDatabase::Open(path, LibraryDatabase::Access::ReadOnly, error);
  if (!old) return paths;
  try {
    SqliteStatement s(old->Handle(), "SELECT path FROM recordings");
    while (s.Step()) paths.push_back(s.Bytes(0));
  } catch (const SqliteError&) {
  }
  return paths;
}

void RemoveWithSideFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) RemoveName(path + suffix);
}

// Inserts into `to` the rows of `table` in `from` whose `key` is `id`,
// value for value (`columns` of them, named in `names`, or "*" for all).
void CopyRows(sqlite3* from, sqlite3* to, const std::string& table, const std::string& names,
              int columns, const char* key, int64_t id) {
  SqliteStatement read(from, "SELECT " + names + " FROM " + table + " WHERE " + key + " = ?1");
  std::string marks;
  for (int i = 1; i <= columns; ++i) marks += (i > 1 ? ",?" : "?") + std::to_string(i);
  const std::string into = names == "*" ? table : table + "(" + names + ")";
  SqliteStatement write(to, "INSERT INTO " + into + " VALUES(" + marks + ")");
  read.BindInt(1, id);
  while (read.Step()) {
    for (int i = 0; i < columns; ++i) write.BindValue(i + 1, read.Value(i).get());
    write.Run();
  }
}

// Everything the old library holds, recording by recording, as the new
// library's starting point: what the indexing cannot read again (a card
// taken out, a folder that cannot be listed) then stays as it was, heard
// marks and all, and what it reads again replaces its copy. A recording
// that damage keeps from being copied whole is left out and named in the
// paths given back.
std::vector<std::string> CopyOldRecordings(const std::string& oldPath, LibraryDatabase& fresh) {
  std::vector<std::string> lost;
  LibraryOpenResult old = LibraryDatabase::OpenLibrary(oldPath, LibraryDatabase::Access::ReadOnly);
  if (!old.Db) return lost;
  const bool v2 = old.Db->Version() >= 2;
  const std::string recordingColumns =
      std::string(
          "id, path, size, mtime_ns, status, message, suggested_name, first_time, "
          "last_time, duration_s, record_count, log_count, separators, sq_skip") +
      (v2 ? ", problem, offline" : "");
  std::vector<std::pair<int64_t, std::string>> recordings;
  try {
    SqliteStatement s(old.Db->Handle(), "SELECT id, path FROM recordings ORDER BY id");
    while (s.Step()) recordings.emplace_back(s.Int(0), s.Bytes(1));
  } catch (const SqliteError&) {
  }
  sqlite3* from = old.Db->Handle();
  sqlite3* to = fresh.Handle();
  for (const auto& [id, path] : recordings) {
    try {
      SqliteStatement(to, "BEGIN IMMEDIATE").Run();
      CopyRows(from, to, "recordings", recordingColumns, v2 ? 16 : 14, "id", id);
      CopyRows(from, to, "logs", "*", 19, "recording_id", id);
      CopyRows(from, to, "beacons", "*", 13, "recording_id", id);
      if (v2) CopyRows(from, to, "heard", "*", 2, "recording_id", id);
      SqliteStatement(to, "COMMIT").Run();
    } catch (const SqliteError&) {
      sqlite3_exec(to, "ROLLBACK", nullptr, nullptr, nullptr);
      lost.push_back(path);
    }
  }
  SqliteStatement(to,
                  "INSERT OR IGNORE INTO frequencies SELECT freq_hz, freq_text FROM logs "
                  "GROUP BY freq_hz")
      .Run();
  // A library of version 1 had no problem column: its status tells, as
  // when such a library is brought up to date.
  if (!v2)
    SqliteStatement(to,
                    "UPDATE recordings SET problem = CASE status WHEN 'refused' THEN 1 "
                    "WHEN 'stopped' THEN 2 ELSE 0 END")
        .Run();
  return lost;
}

// What the user put into the old library and no recording gives again:
// the imported names and the heard marks (by path and position, the new
// library's ids being new). A library too damaged to read them from
// loses them; nothing else stops the rebuild.
void CarryOverUserData(const std::string& oldPath, LibraryDatabase& fresh) {
  LibraryOpenResult old = LibraryDatabase::OpenLibrary(oldPath, LibraryDatabase::Access::ReadOnly);
  if (!old.Db || old.Db->Version() < 2) return;
  try {
    // Row by row from the old file into the new one, in one transaction: a
    // national ID list is not held in memory for it.
    SqliteStatement(fresh.Handle(), "BEGIN IMMEDIATE").Run();
    for (const bool channels : {true, false}) {
      SqliteStatement read(old.Db->Handle(), channels ? "SELECT freq_hz, name FROM channel_names"
                                                      : "SELECT radio_id, name FROM radio_ids");
      SqliteStatement add(fresh.Handle(),
                          channels ? "INSERT OR REPLACE INTO channel_names VALUES(?1, ?2)"
                                   : "INSERT OR REPLACE INTO radio_ids VALUES(?1, ?2)");
      while (read.Step()) {
        add.BindInt(1, read.Int(0));
        add.BindBlob(2, read.View(1));
        add.Run();
      }
    }
    SqliteStatement(fresh.Handle(), "COMMIT").Run();
    // Marks made while the rebuild ran: each on the log still at its place.
    SqliteStatement heard(old.Db->Handle(),
                          "SELECT r.path, h.position, l.start_pos, l.end_pos, l.start_time "
                          "FROM heard h JOIN recordings r ON r.id = h.recording_id "
                          "JOIN logs l ON l.recording_id = h.recording_id "
                          "AND l.position = h.position");
    SqliteStatement(fresh.Handle(), "BEGIN IMMEDIATE").Run();
    SqliteStatement mark(
        fresh.Handle(),
        "INSERT OR IGNORE INTO heard SELECT l.recording_id, l.position FROM logs l "
        "JOIN recordings r ON r.id = l.recording_id "
        "WHERE r.path = ?1 AND l.position = ?2 AND l.start_pos = ?3 AND l.end_pos = ?4 "
        "AND l.start_time = ?5");
    while (heard.Step()) {
      mark.BindText(1, heard.View(0));
      mark.BindInt(2, heard.Int(1));
      mark.BindInt(3, heard.Int(2));
      mark.BindInt(4, heard.Int(3));
      mark.BindReal(5, heard.Real(4));
      mark.Run();
    }
    SqliteStatement(fresh.Handle(), "COMMIT").Run();
  } catch (const SqliteError&) {
    sqlite3_exec(fresh.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace

RebuildResult RebuildLibrary(const std::string& libraryPath, const std::vector<std::string>& paths,
                             const IndexOptions& options) {
  RebuildResult result;
  const auto fail = [&](RebuildOutcome outcome, std::string why) {
    result.Outcome = outcome;
    result.Error = std::move(why);
    return std::move(result);
  };
  // The file a link leads to, so that the link stays a link.
  const std::string target = ResolvedPath(libraryPath);
  // No indexing run may write to the old library while its copy is made:
  // what it stored would be gone once the copy takes its place.
  LibraryWriteLock lock;
  if (lock.Take(target, options.Cancel, options.OnWaiting) == LibraryLockOutcome::Cancelled)
    return fail(RebuildOutcome::Cancelled, {});
  {
    LibraryOpenResult check = LibraryDatabase::CheckReplaceable(target);
    if (check.Outcome != LibraryOpenOutcome::Opened)
      return fail(RebuildOutcome::Refused, std::move(check.Error));
  }

  std::vector<std::string> roots = paths;
  if (!options.DropOutsidePaths) {
    std::vector<std::string> given;
    for (const std::string& p : paths) given.push_back(AbsoluteLibraryPath(p));
    for (std::string& p : SalvagePaths(target)) {
      const bool inside = std::any_of(given.begin(), given.end(),
                                      [&](const std::string& g) { return PathIsUnder(p, g); });
      if (!inside) roots.push_back(std::move(p));
    }
  }

  // A hidden file beside the library, so that the last step is a rename
  // within one folder (one file system).
  const std::string folder = LibraryFolderOf(target);
  const std::string name = target.substr(target.rfind('/') + 1);
  std::string temp = folder + "/." + name + ".rebuild-XXXXXX";
  if (const int error = CreateUniqueFile(temp, target))
    return fail(RebuildOutcome::Failed,
                "Cannot write the library \"" + libraryPath + "\": " + std::strerror(error));
  struct TempGuard {
    std::string path;
    bool keep = false;
    ~TempGuard() {
      if (!keep) RemoveWithSideFiles(path);
    }
  } guard{temp};

  {
    // The hidden file is ours, not the user's: a failure names the library.
    LibraryOpenResult opened =
        LibraryDatabase::OpenLibrary(temp, LibraryDatabase::Access::ReadWrite);
    const std::unique_ptr<LibraryDatabase> fresh = std::move(opened.Db);
    if (!fresh)
      return fail(RebuildOutcome::Failed,
                  "Cannot write the library \"" + libraryPath + "\": " + opened.Reason);
    try {
      const std::vector<std::string> lost = CopyOldRecordings(target, *fresh);
      // Every recording found is read again; one that cannot be reached
      // keeps its copy, marked offline, whatever the caller keeps otherwise.
      IndexOptions again = options;
      again.ReadAgain = true;
      again.KeepOffline = true;
      result.Summary = IndexLibrary(*fresh, roots, again);
      if (result.Summary.Cancelled) return fail(RebuildOutcome::Cancelled, {});
      if (!lost.empty()) {
        std::vector<std::string> held;
        for (const auto& k : fresh->Recordings()) held.push_back(k.Path);
        std::sort(held.begin(), held.end());
        for (const std::string& path : lost) {
          if (std::binary_search(held.begin(), held.end(), path)) continue;
          ++result.Summary.Dropped;
          result.Summary.Problems.push_back(
              path + ": dropped, the damaged library could not give it and it was not read again");
        }
      }
      CarryOverUserData(target, *fresh);
      // Everything into the file itself: no -wal of the new library may
      // be left to go with the old library's name.
      SqliteStatement(fresh->Handle(), "PRAGMA journal_mode=DELETE").Step();
    } catch (const SqliteError& e) {
      return fail(RebuildOutcome::Failed,
                  "Cannot write the library \"" + libraryPath + "\": " + e.what());
    }
  }
  if (const int error = FlushFileToDisk(temp))
    return fail(RebuildOutcome::Failed,
                "Cannot write the library \"" + libraryPath + "\": " + std::strerror(error));

  // SQLite would read the old library's -wal or hot journal as a part of
  // the new file: they go before the new file takes the name. The old
  // library loses at most what it had not yet moved into its file, and the
  // new one holds all of it anyway.
  for (const char* suffix : {"-wal", "-journal"}) RemoveName(target + suffix);
  if (const int error = RenameOver(temp, target))
    return fail(RebuildOutcome::Failed,
                "Cannot write the library \"" + libraryPath + "\": " + std::strerror(error));
  guard.keep = true;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) RemoveName(target + suffix);
  FlushFolderToDisk(folder);
  result.Outcome = RebuildOutcome::Replaced;
  return result;
}

}  // namespace mv
