#pragma once
// The library's index: an SQLite database of the recordings found under
// the library's paths and the logs and beacon messages read from them.
// It is a cache: everything in it is read again from the recordings, so
// deleting it loses nothing (LibraryRebuild.h makes it again).
//
// Opening never blocks and never writes to a file that is not a library of
// this program: whatever is not a regular file (a named pipe, a device, a
// socket) is refused before SQLite sees it; the file is looked at read-only
// first, and only a library that passes (its application id, or for one
// made before the id existed its tables column by column) is opened for
// writing. Paths are file names only, never SQLite URIs, whatever they
// begin with.
//
// Schema (PRAGMA user_version 2, application_id kLibraryApplicationId):
//   recordings  one row per file: path (absolute, the key), size and
//               modification time (what decides a re-read), status
//               (read / refused / stopped) and the session's message,
//               suggested name, first and last event date-time, duration,
//               record and log counts, the separators the texts were made
//               with and the recording's time-skip flag; since version 2
//               also the problem of the reading (RecordingProblem's
//               number) and whether its folder was offline at the last run
//   logs        one row per log grid row: recording, position in grid
//               order, the eight cells (blobs, byte for byte), start and end
//               date-time and audio byte positions, receive mode and its
//               mode box, frequency in Hz, level, the VARIOUS filter's text
//   beacons     one row per beacon message: recording, record index,
//               position, date-time of the event before it, the record's
//               texts and the decoded details with their export line
//   heard       (version 2) the logs played to their end, by recording
//               and position
//   channel_names, radio_ids (version 2) the names imported for
//               frequencies and for DMR IDs (NameLists.h)
//   frequencies each frequency of any log with its FREQ. text, so that the
//               frequency filter looks at a few thousand texts, not at
//               every log
// Indexes: logs(freq_hz) finds the logs of the frequencies that text
// matched; logs(start_time, mode_box) answers a date range and the mode
// boxes from the index alone, reading only the logs that pass both.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/IndexedRecording.h"
#include "library/LibrarySchema.h"
#include "library/NameLists.h"

namespace mv {

class LibraryDatabase;

enum class LibraryOpenOutcome {
  Opened,
  NotRegular,    // a folder, a named pipe, a device or a socket
  NotADatabase,  // no SQLite file at all
  NotOurs,       // a database of another program
  Newer,         // made by a newer version of this program
  NoIndexYet,    // read-only: an empty database, nothing indexed
  Damaged,       // the quick check found damage: rebuild it
  Locked,        // another program holds it
  Failed,        // anything else (no such file, no permission ...)
};

struct LibraryOpenResult {
  std::unique_ptr<LibraryDatabase> Db;  // null unless Opened
  LibraryOpenOutcome Outcome = LibraryOpenOutcome::Failed;
  std::string Error;   // "Cannot use the library ...", empty when Opened
  std::string Reason;  // the same without the library's name: why alone
};

struct LibraryOpenOptions {
  // Whether SQLite may make its -wal and -shm files beside the library
  // (read-only opens). Null: the folder and those files are asked with
  // access(2). Tests decide it themselves.
  std::function<bool(const std::string& path)> CanWriteBeside;
  // ReadWrite: run SQLite's quick check first. It reads every page; a
  // small write of the window's (a heard mark) goes without it.
  bool QuickCheck = true;
};

class LibraryDatabase {
 public:
  enum class Access { ReadWrite, ReadOnly };

  // Opens (ReadWrite: creates) the index at `path` and brings its schema up
  // to date. ReadWrite also runs SQLite's quick check and refuses a
  // damaged library (Damaged: rebuild it). ReadOnly opens for a search: it
  // writes nothing, and where the library's folder cannot take SQLite's
  // -wal and -shm files (a read-only mount, another user's folder) the
  // file is read as immutable. Nothing is written to a file that is
  // refused.
  static LibraryOpenResult OpenLibrary(const std::string& path, Access access,
                                       const LibraryOpenOptions& options = {});
  // Whether the file at `path` may be replaced by a library made anew: no
  // file, an empty one, or a library of this program of this version or
  // older, damaged or not (judged by its first page when SQLite cannot read
  // it). Opened stands for yes; Db stays null.
  static LibraryOpenResult CheckReplaceable(const std::string& path);
  // The same as OpenLibrary; null, with `error` saying why, when refused.
  static std::unique_ptr<LibraryDatabase> Open(const std::string& path, Access access,
                                               std::string& error);
  ~LibraryDatabase();
  LibraryDatabase(const LibraryDatabase&) = delete;
  LibraryDatabase& operator=(const LibraryDatabase&) = delete;

  sqlite3* Handle() const { return db_; }
  const std::string& Path() const { return path_; }

  struct KnownRecording {
    int64_t Id = 0;
    std::string Path;
    int64_t Size = 0;
    int64_t MtimeNs = 0;
    RecordingProblem Problem = RecordingProblem::None;
    bool Offline = false;
  };
  // Every recording in the index, by path in byte order.
  std::vector<KnownRecording> Recordings() const;

  // In one transaction: removes the recordings `dropIds` and those with the
  // paths of `batch`, then stores `batch`. Throws SqliteError.
  void Store(const std::vector<IndexedRecording>& batch, const std::vector<int64_t>& dropIds = {});

  int64_t LogTotal() const;
  // The schema version of the file as it was opened: a library of an older
  // version opened read-only stays as it was, and what it lacks reads as
  // empty.
  int Version() const { return version_; }

  // Marks the recordings `ids` as lying (or no longer lying) in a folder
  // that could not be reached. Throws SqliteError.
  void SetOffline(const std::vector<int64_t>& ids, bool offline);

  struct ProblemRecording {
    std::string Path;
    RecordingProblem Problem = RecordingProblem::None;
    std::string Message;
  };
  // Every recording whose reading had a problem, by path. Throws SqliteError.
  std::vector<ProblemRecording> ProblemRecordings() const;
  // The recordings that lay in folders that could not be reached.
  std::vector<int64_t> OfflineIds() const;
  // Replaces every imported channel name (frequency in Hz) or radio ID
  // name with `entries`, in one transaction. Throws SqliteError. A list
  // the user names is imported as it is read (LibraryNameImport.h).
  using NameKind = NameListKind;
  void ReplaceNames(NameKind kind, const std::vector<std::pair<int64_t, std::string>>& entries);
  int64_t NameCount(NameKind kind) const;
  // The start of the first and of the last log, if any.
  std::optional<std::pair<double, double>> LogTimeRange() const;

 private:
  LibraryDatabase(sqlite3* db, std::string path);
  static std::unique_ptr<LibraryDatabase> Connect(const std::string& path, int flags,
                                                  bool immutable);
  void Migrate(int fromVersion);
  void Exec(const char* sql);

  sqlite3* db_;
  std::string path_;
  int version_ = kLibrarySchemaVersion;
};

}  // namespace mv
