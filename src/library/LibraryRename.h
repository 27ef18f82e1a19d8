#pragma once
// A recording renamed by the program (RENAME in the main window) keeps its
// place in the library: its row follows the new name, with its logs, heard
// marks and beacons, so that a result opened from the library finds the
// file without a RE-INDEX.
#include <string>

namespace mv {

// Tells the library at `databasePath` that the recording at `from` is now
// at `to` (absolute paths, the file system's bytes). Nothing is done when
// there is no library file, when the library does not hold `from`, or when
// it already holds `to` (its next indexing run sorts that out). Gives the
// reason when the library could not be written, else an empty text.
std::string TellLibraryOfRename(const std::string& databasePath, const std::string& from,
                                const std::string& to);

}  // namespace mv
