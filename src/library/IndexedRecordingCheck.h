#pragma once
// Whether the recording a library hit names is still the file the index
// read: the receiver reuses its file names, and a card is rewritten or a
// file cut by other programs, so a log's byte offsets may point into
// another recording's sound. Everything that plays or cuts a log's sound
// from the index asks this first.
#include <string>

#include "library/LibrarySearch.h"

namespace mv {

enum class IndexedRecordingState {
  Same,        // size, modification time and the log's first record as indexed
  Unreadable,  // the file could not be looked at or read (offline, gone)
  Cut,         // shorter than when it was indexed
  Changed,     // another size or modification time
  Replaced,    // size and time as indexed, but the log's record is not where it was
};

struct IndexedRecordingCheck {
  IndexedRecordingState State = IndexedRecordingState::Unreadable;
  std::string Error;  // "PATH: why", unless Same
};

// Looks at the file (its size and time) and reads the log's first record
// at its position: a few dozen bytes, so that a listening or an export of
// hundreds of logs pays nearly nothing for it.
IndexedRecordingCheck CheckIndexedRecording(const LibraryHit& hit);

}  // namespace mv
