#pragma once
// One indexing run on the library file at a path, as the companion's
// --index and the window's RE-INDEX make it: the library opened for
// writing and brought up to date with the recordings under `paths`.
// A run waits while another run or a rebuild writes the same library, so
// that a rebuild never puts in place a copy that lacks what this run
// stored.
#include <string>
#include <vector>

#include "library/LibraryIndexer.h"

namespace mv {

enum class IndexRunOutcome {
  Indexed,    // Summary tells what was done
  Refused,    // the library could not be opened (Error says why)
  Failed,     // the database failed while it was written (Error: SQLite's reason)
  Cancelled,  // options.Cancel was set while it waited for another run
};

struct IndexRunResult {
  IndexRunOutcome Outcome = IndexRunOutcome::Failed;
  IndexSummary Summary;
  std::string Error;
};

IndexRunResult IndexLibraryFile(const std::string& libraryPath,
                                const std::vector<std::string>& paths, const IndexOptions& options);

}  // namespace mv
