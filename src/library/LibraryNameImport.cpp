/*
 * Imports a name list through one write transaction. Import opens a NameTransaction, which empties
 * the list's table, then feeds the list to a NameListReader whose callback stores each entry. It
 * commits only when the reading succeeded and Finish reports Read. Every other return and every
 * SqliteError leaves the transaction open, so the destructor rolls it back and the names from
 * before stay.
 */
#include "library/LibraryNameImport.h"

#include "library/LibraryDatabase.h"
#include "library/NameListReader.h"
#include "library/SqliteError.h"
#include "library/SqliteStatement.h"
#include "sys/FileRead.h"

namespace mv {
namespace {

// One import: the table emptied and filled in one transaction, rolled
// back unless Commit is reached.
class NameTransaction {
 public:
  NameTransaction(LibraryDatabase& db, NameListKind kind) : db_(db.Handle()) {
    const bool channels = kind == NameListKind::Channels;
    // IMMEDIATE takes the write lock at the start rather than at the first write.
    SqliteStatement(db_, "BEGIN IMMEDIATE").Run();
    open_ = true;
    SqliteStatement(db_, channels ? "DELETE FROM channel_names" : "DELETE FROM radio_ids").Run();
    // A number that is already stored keeps its first name; Add then tells an exact repeat from a
    // different name.
    add_ = SqliteStatement(
        db_, channels ? "INSERT INTO channel_names VALUES(?1, ?2) ON CONFLICT DO NOTHING"
                      : "INSERT INTO radio_ids VALUES(?1, ?2) ON CONFLICT DO NOTHING");
    named_ = SqliteStatement(db_, channels ? "SELECT name FROM channel_names WHERE freq_hz = ?1"
                                           : "SELECT name FROM radio_ids WHERE radio_id = ?1");
  }
  ~NameTransaction() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  // Throws SqliteError.
  NameListReader::Take Add(int64_t number, const std::string& name) {
    add_.BindInt(1, number);
    add_.BindBlob(2, name);
    add_.Run();
    // The changes of the last insert: 0 means the number was already in the table.
    if (sqlite3_changes(db_) > 0) return NameListReader::Take::Added;
    named_.BindInt(1, number);
    // Gives Again when the stored name equals this one byte for byte, Conflict otherwise: after
    // 1234 "Alpha", another 1234 "Alpha" gives Again and 1234 "Beta" gives Conflict.
    const bool same = named_.Step() && named_.View(0) == name;
    // Reset so that the statement can be bound and stepped again for the next repeated number.
    named_.Reset();
    return same ? NameListReader::Take::Again : NameListReader::Take::Conflict;
  }

  void Commit() {
    // open_ is cleared only after COMMIT succeeds: a COMMIT that throws still leaves the
    // destructor to roll back.
    SqliteStatement(db_, "COMMIT").Run();
    open_ = false;
  }

 private:
  sqlite3* db_;
  bool open_ = false;
  SqliteStatement add_;
  SqliteStatement named_;
};

template <typename ReadAll>
NameImportResult Import(LibraryDatabase& db, NameListKind kind, ReadAll readAll) {
  NameImportResult result;
  try {
    NameTransaction names(db, kind);
    NameListReader reader(
        kind, [&](int64_t number, const std::string& name) { return names.Add(number, name); });
    // readAll feeds the reader and may fill result.Error; any outcome but Imported returns at
    // once, and the names are rolled back.
    const NameImportOutcome read = readAll(reader, result.Error);
    if (read != NameImportOutcome::Imported) {
      result.Outcome = read;
      return result;
    }
    // The list can still be refused here, after everything was fed to the reader.
    result.List = reader.Finish();
    if (result.List.Outcome != NameListOutcome::Read) {
      result.Outcome = NameImportOutcome::ListRefused;
      return result;
    }
    names.Commit();
    result.Outcome = NameImportOutcome::Imported;
  } catch (const SqliteError& e) {
    result.Outcome = NameImportOutcome::DatabaseFailed;
    result.Error = e.what();
  }
  return result;
}

}  // namespace

NameImportResult ImportNameFile(LibraryDatabase& db, NameListKind kind, const std::string& path,
                                const NameImportProgress& progress) {
  return Import(db, kind, [&](NameListReader& reader, std::string& error) {
    bool cancelled = false;
    const bool read = ReadBoundedFileInPieces(
        path, kNameListMaxBytes,
        [&](const uint8_t* bytes, size_t size, uint64_t done, uint64_t total) {
          // A fault ends the reading: the rest of the file is not looked at.
          if (!reader.Feed(std::string_view(reinterpret_cast<const char*>(bytes), size)))
            return false;
          // With no progress callback the import is never cancelled; a callback that returns false
          // stops the reading.
          cancelled = progress && !progress(done, total);
          return !cancelled;
        },
        error);
    if (!read) return NameImportOutcome::FileFailed;
    return cancelled ? NameImportOutcome::Cancelled : NameImportOutcome::Imported;
  });
}

NameImportResult ImportNameText(LibraryDatabase& db, NameListKind kind, std::string_view text) {
  return Import(db, kind, [&](NameListReader& reader, std::string&) {
    // Always Imported: whether the list is whole is judged by Finish in Import.
    reader.Feed(text);
    return NameImportOutcome::Imported;
  });
}

}  // namespace mv
