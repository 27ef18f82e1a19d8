#include "library/LibraryRebuild.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "library/LibraryDatabase.h"
#include "library/LibraryWalker.h"
#include "library/SqliteError.h"
#include "library/SqliteStatement.h"
#include "sys/FileSwap.h"

namespace mv {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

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

// What the user put into the old library and no recording gives again:
// the imported names and the heard marks (by path and position, the new
// library's ids being new). A library too damaged to read them from
// loses them; nothing else stops the rebuild.
void CarryOverUserData(const std::string& oldPath, LibraryDatabase& fresh) {
  LibraryOpenResult old = LibraryDatabase::OpenLibrary(oldPath, LibraryDatabase::Access::ReadOnly);
  if (!old.Db || old.Db->Version() < 2) return;
  try {
    using Kind = LibraryDatabase::NameKind;
    for (const Kind kind : {Kind::Channels, Kind::RadioIds}) {
      std::vector<std::pair<int64_t, std::string>> names;
      SqliteStatement read(old.Db->Handle(), kind == Kind::Channels
                                                 ? "SELECT freq_hz, name FROM channel_names"
                                                 : "SELECT radio_id, name FROM radio_ids");
      while (read.Step()) names.emplace_back(read.Int(0), read.Bytes(1));
      if (!names.empty()) fresh.ReplaceNames(kind, names);
    }
    SqliteStatement heard(old.Db->Handle(),
                          "SELECT r.path, h.position FROM heard h "
                          "JOIN recordings r ON r.id = h.recording_id");
    SqliteStatement(fresh.Handle(), "BEGIN IMMEDIATE").Run();
    SqliteStatement mark(
        fresh.Handle(),
        "INSERT OR IGNORE INTO heard SELECT l.recording_id, l.position FROM logs l "
        "JOIN recordings r ON r.id = l.recording_id "
        "WHERE r.path = ?1 AND l.position = ?2");
    while (heard.Step()) {
      mark.BindText(1, heard.View(0));
      mark.BindInt(2, heard.Int(1));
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
  const std::string folder = FolderOf(target);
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
    std::string error;
    const std::unique_ptr<LibraryDatabase> fresh =
        LibraryDatabase::Open(temp, LibraryDatabase::Access::ReadWrite, error);
    if (!fresh) return fail(RebuildOutcome::Failed, error);
    try {
      result.Summary = IndexLibrary(*fresh, roots, options);
      if (result.Summary.Cancelled) return fail(RebuildOutcome::Cancelled, {});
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
