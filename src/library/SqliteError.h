#pragma once
// An error SQLite reported, with its text and result code.
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace mv {

// What to do about a damaged library: it is a cache of the recordings, so
// making it again loses nothing.
inline constexpr const char* kLibraryRebuildAdvice =
    "rebuild it (moltravesco-scan --index LIBRARY --rebuild PATH..., or REBUILD in the library "
    "window)";

class SqliteError : public std::runtime_error {
 public:
  SqliteError(sqlite3* db, int code)
      : SqliteError(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)) {}
  // Damage, wherever it turns up, says what to do about it.
  SqliteError(int code, const std::string& text)
      : std::runtime_error((code & 0xFF) == SQLITE_CORRUPT
                               ? text + ": the library is damaged; " + kLibraryRebuildAdvice
                               : text),
        code_(code) {}
  // The primary result code (SQLITE_BUSY, SQLITE_NOTADB ...).
  int Code() const { return code_ & 0xFF; }

 private:
  int code_;
};

}  // namespace mv
