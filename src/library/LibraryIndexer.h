#pragma once
// Brings the index up to date with the recordings under a set of paths:
// recordings whose size or modification time changed (or that are new)
// are read again, one per worker thread, each worker with a session of its
// own; recordings gone from under those paths leave the index, and only
// those: a recording in a folder that could not be read, or that could not
// be looked at itself, stays as it was (not checked this time). Only the
// calling thread writes to the database, one transaction per batch of
// finished recordings, so an interrupted run keeps every batch before it.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "library/IndexedRecording.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryFileSystem.h"

namespace mv {

struct IndexOptions {
  int Workers = 0;  // 0: one per processor
  // Also drop recordings that lie under none of the paths (the window's
  // library, whose folders are the whole library).
  bool DropOutsidePaths = false;
  // Keep the recordings under a given path that does not exist (a card
  // taken out), marked offline, instead of letting them leave: the
  // window's library keeps them until the user removes the folder. Only
  // recordings gone from a folder that was reached leave then.
  bool KeepOffline = false;
  // Read every recording found again, changed or not (a rebuild, which
  // starts from a copy of the old library).
  bool ReadAgain = false;
  // Set from any thread to stop: recordings being read are finished and
  // stored, no new one is started.
  const std::atomic<bool>* Cancel = nullptr;
  // Called on the calling thread after each recording's batch is stored.
  std::function<void(const IndexedRecording&)> OnStored;
  // Called on the calling thread: recordings done of those to read.
  std::function<void(int done, int total)> OnProgress;
  // Called once when the run must wait for another run or a rebuild of
  // the same library to end (LibraryIndexRun.h, LibraryRebuild.h).
  std::function<void()> OnWaiting;
  // The file system the walk and the workers look at; null: the real one.
  const LibraryFileSystem* FileSystem = nullptr;
};

struct IndexSummary {
  int Found = 0;      // recording files under the paths
  int Unchanged = 0;  // not read again
  // Refused counts the WAVs read without a single record too.
  int Read = 0, Refused = 0, Stopped = 0;
  int Dropped = 0;  // left the index
  // Indexed before, under a folder or at a path that could not be looked
  // at this time: kept as they were.
  int NotChecked = 0;
  // Kept, marked offline, under a path that could not be reached
  // (KeepOffline).
  int Offline = 0;
  // The recordings not read again whose last reading had a problem: named
  // again on every run rather than counted as merely unchanged.
  std::vector<LibraryDatabase::ProblemRecording> UnchangedProblems;
  bool Cancelled = false;
  // "PATH: why" for each folder or file that could not be looked at,
  // in the walk or when its turn to be read came.
  std::vector<std::string> Problems;
};

// Throws SqliteError when the database fails; the workers are stopped
// and joined first, and every batch stored before stays.
IndexSummary IndexLibrary(LibraryDatabase& db, const std::vector<std::string>& paths,
                          const IndexOptions& options);

}  // namespace mv
