#pragma once
// Makes a library again from its recordings: the answer to a damaged one.
// The new library is built in a file of its own beside the old one and put
// in its place in one step once it is whole, so a rebuild that fails or is
// cancelled leaves the old library as it was.
#include <string>
#include <vector>

#include "library/LibraryIndexer.h"

namespace mv {

enum class RebuildOutcome {
  Replaced,   // the new library stands in the old one's place
  Cancelled,  // options.Cancel was set: the old library stays
  Refused,    // the file is no library of this program: left as it is
  Failed,     // the new one could not be made or put in place: the old one stays
};

struct RebuildResult {
  RebuildOutcome Outcome = RebuildOutcome::Failed;
  IndexSummary Summary;  // of the indexing into the new library
  std::string Error;     // why, unless Replaced or Cancelled
};

// Indexes `paths` into a new library that then replaces the one at
// `libraryPath` (which need not exist; a link to it is followed, the link
// stays). Unless options.DropOutsidePaths, the recordings the old library
// holds outside `paths`, as far as it can still be read, are read again
// into the new one too, as an `--index` with other paths would have kept
// them. A file that is not a library of this program, or of a newer
// version, is refused and left untouched.
RebuildResult RebuildLibrary(const std::string& libraryPath, const std::vector<std::string>& paths,
                             const IndexOptions& options);

}  // namespace mv
