#pragma once
// The library's tables as this program makes them, and what an SQLite file
// holds as seen from them: a library of this program (of which version),
// an empty database, or something else. Only reads: whatever a file turns
// out to be, looking at it changes nothing in it.
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace mv {

constexpr int kLibrarySchemaVersion = 2;
// PRAGMA application_id of every library made since it was set ("MVLB").
// Libraries of version 1 made before it have 0 and the tables below.
constexpr int32_t kLibraryApplicationId = 0x4D564C42;

// The SQL that takes the schema from version `version` - 1 to `version`.
const char* LibraryMigrationSql(int version);

enum class LibraryFileKind {
  Library,      // a library of this program, Version <= kLibrarySchemaVersion
  Empty,        // a database without tables (a new file)
  Newer,        // user_version above what this program reads
  Unversioned,  // tables, but no user_version: some other program's
  Foreign,      // another application id, or tables other than ours
};

struct LibraryFileLook {
  LibraryFileKind Kind = LibraryFileKind::Empty;
  int Version = 0;
  int32_t ApplicationId = 0;
};

// Looks at the open database `db`. Throws SqliteError (SQLITE_NOTADB for a
// file that is no database, SQLITE_CORRUPT for a damaged schema).
LibraryFileLook LookAtLibraryFile(sqlite3* db);

}  // namespace mv
