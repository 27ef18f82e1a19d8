#pragma once
// Logs found in the library written out as sound: one WAV per log into a
// folder (named from the log's date, time and frequency, never replacing a
// file there), or one WAV of all of them in their order with a short
// silence between, each log's sound as the main window plays it.
#include <cstdint>
#include <string>
#include <vector>

#include "library/LibrarySearch.h"
#include "library/LogClip.h"

namespace mv {

// Silence between two logs of a joined WAV: half a second.
constexpr int64_t kJoinedSilenceBytes = 38400;

// "2024-03-01 10-00-00 0145.50000.wav": the log's start and FREQ. text,
// with whatever a file name cannot hold made '_'.
std::string ClipFileName(const LibraryHit& hit);

struct ClipExportResult {
  std::vector<std::string> Written;   // the files made, in the hits' order
  std::vector<std::string> Problems;  // "PATH: why" for each log not written
};

// Writes each hit's clip into `folder` under ClipFileName, or with " (2)",
// " (3)" ... before ".wav" when that name is taken: a file already there
// is never replaced. A log whose recording cannot be read is a problem;
// the others are written all the same.
ClipExportResult WriteLogClips(const std::vector<LibraryHit>& hits, const std::string& folder);

// The joined WAV of the hits' clips, in order, kJoinedSilenceBytes of
// silence between two: the first clip's header with the sizes of the
// whole. Logs whose recording cannot be read, or is no longer the one
// indexed, are left out and named in `problems` (a changed recording once).
// `joined`, when given, gets the number of logs joined. Empty when no clip
// could be made.
std::vector<uint8_t> JoinLogClips(const std::vector<LibraryHit>& hits,
                                  std::vector<std::string>& problems, size_t* joined = nullptr);

}  // namespace mv
