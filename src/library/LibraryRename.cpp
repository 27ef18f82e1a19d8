#include "library/LibraryRename.h"

#include <memory>

#include "library/LibraryDatabase.h"
#include "library/SqliteError.h"
#include "library/SqliteStatement.h"
#include "sys/FileStatus.h"

namespace mv {

std::string TellLibraryOfRename(const std::string& databasePath, const std::string& from,
                                const std::string& to) {
  // No library yet: none is made for this.
  if (!PathExists(databasePath)) return {};
  LibraryOpenOptions options;
  options.QuickCheck = false;  // one row, not the whole file
  LibraryOpenResult opened =
      LibraryDatabase::OpenLibrary(databasePath, LibraryDatabase::Access::ReadWrite, options);
  if (!opened.Db) return opened.Error;
  try {
    SqliteStatement move(opened.Db->Handle(),
                         "UPDATE recordings SET path = ?2 WHERE path = ?1 AND NOT EXISTS "
                         "(SELECT 1 FROM recordings WHERE path = ?2)");
    move.BindText(1, from);
    move.BindText(2, to);
    move.Run();  // paths are stored as text, as the indexer stores them
  } catch (const SqliteError& e) {
    return e.what();
  }
  return {};
}

}  // namespace mv
