/*
 * Runs the three steps of one indexing run, each ending the run when it fails: the library's write
 * lock is taken (a cancel while waiting gives Cancelled), the file is opened for writing (Refused,
 * with the open's reason) and IndexLibrary runs, its SqliteError turned into Failed.
 */
#include "library/LibraryIndexRun.h"

#include <memory>

#include "library/LibraryDatabase.h"
#include "library/LibraryWriteLock.h"
#include "library/SqliteError.h"

namespace mv {

IndexRunResult IndexLibraryFile(const std::string& libraryPath,
                                const std::vector<std::string>& paths,
                                const IndexOptions& options) {
  IndexRunResult result;
  // Declared before `db`, so it is released only after the database is closed and every write is
  // covered.
  LibraryWriteLock lock;
  if (lock.Take(libraryPath, options.Cancel, options.OnWaiting) == LibraryLockOutcome::Cancelled) {
    result.Outcome = IndexRunOutcome::Cancelled;
    return result;
  }
  std::string error;
  const std::unique_ptr<LibraryDatabase> db =
      LibraryDatabase::Open(libraryPath, LibraryDatabase::Access::ReadWrite, error);
  if (!db) {
    result.Outcome = IndexRunOutcome::Refused;
    result.Error = std::move(error);
    return result;
  }
  try {
    result.Summary = IndexLibrary(*db, paths, options);
    result.Outcome = IndexRunOutcome::Indexed;
  } catch (const SqliteError& e) {
    result.Outcome = IndexRunOutcome::Failed;
    result.Error = e.what();
  }
  return result;
}

}  // namespace mv
