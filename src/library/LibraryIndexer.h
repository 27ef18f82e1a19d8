#pragma once
// Brings the index up to date with the recordings under a set of paths:
// recordings whose size or modification time changed (or that are new)
// are read again, one per worker thread, each worker with a session of its
// own; recordings gone from under those paths leave the index. Only the
// calling thread writes to the database, one transaction per batch of
// finished recordings, so an interrupted run keeps every batch before it.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "library/IndexedRecording.h"
#include "library/LibraryDatabase.h"

namespace mv {

struct IndexOptions {
  int Workers = 0;  // 0: one per processor
  // Also drop recordings that lie under none of the paths (the window's
  // library, whose folders are the whole library).
  bool DropOutsidePaths = false;
  // Make the library anew: every recording is read again, whatever the
  // index holds (for a library found damaged). --index --rebuild.
  bool Rebuild = false;
  // Set from any thread to stop: recordings being read are finished and
  // stored, no new one is started.
  const std::atomic<bool>* Cancel = nullptr;
  // Called on the calling thread after each recording's batch is stored.
  std::function<void(const IndexedRecording&)> OnStored;
  // Called on the calling thread: recordings done of those to read.
  std::function<void(int done, int total)> OnProgress;
};

struct IndexSummary {
  int Found = 0;      // recording files under the paths
  int Unchanged = 0;  // not read again
  int Read = 0, Refused = 0, Stopped = 0;
  int Dropped = 0;  // left the index
  bool Cancelled = false;
  std::vector<std::string> Problems;  // paths that could not be looked at
};

// Throws SqliteError when the database fails; the workers are stopped
// and joined first, and every batch stored before stays.
IndexSummary IndexLibrary(LibraryDatabase& db, const std::vector<std::string>& paths,
                          const IndexOptions& options);

}  // namespace mv
