#pragma once
// Imports a channel list or a DMR ID list into the library as the file is
// read: each entry goes into the index inside one transaction that first
// empties the list's table, so a list of a million IDs never lies whole in
// memory, and the names before stay whole until the list is read to its
// end without a fault. A fault, a file that cannot be read or a cancel
// rolls the transaction back.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "library/NameLists.h"

namespace mv {

class LibraryDatabase;

// The largest list taken: the whole world's DMR IDs make a list of a few
// tens of megabytes; a file past this is no list a program exported.
inline constexpr uint64_t kNameListMaxBytes = uint64_t{64} * 1024 * 1024;

enum class NameImportOutcome {
  Imported,
  ListRefused,     // the list has a fault: List says which, on which line
  FileFailed,      // not a regular file, too large, or unreadable: Error
  DatabaseFailed,  // the index could not be written: Error
  Cancelled,
};

struct NameImportResult {
  NameImportOutcome Outcome = NameImportOutcome::FileFailed;
  NameListResult List;  // Count: the names now in the library, when Imported
  std::string Error;
};

// Bytes read so far and the file's size; false cancels the import.
using NameImportProgress = std::function<bool(uint64_t done, uint64_t total)>;

// The list in the file at `path`: only a regular file of at most
// kNameListMaxBytes, refused before anything is read when it is not one
// (a FIFO would hold the program up, a device may never end).
NameImportResult ImportNameFile(LibraryDatabase& db, NameListKind kind, const std::string& path,
                                const NameImportProgress& progress = {});
// The same for a list held whole (tests, fuzzing).
NameImportResult ImportNameText(LibraryDatabase& db, NameListKind kind, std::string_view text);

}  // namespace mv
