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
#include "sys/FileReplace.h"

namespace mv {

// Silence between two logs of a joined WAV: half a second.
constexpr int64_t kJoinedSilenceBytes = 38400;

// "2024-03-01 10-00-00 0145.50000.wav": the log's start and FREQ. text,
// with whatever a file name cannot hold made '_'.
std::string ClipFileName(const LibraryHit& hit);

// The name JOINED... and CSV... propose for `hits`: `what`, then the day of
// the first log and, when the last one's differs, " to " and its day, then
// `extension`: "joined 2024-03-01 to 2024-03-31.wav", "logs 2024-03-01.csv".
std::string ExportNameFor(const std::vector<LibraryHit>& hits, const std::string& what,
                          const std::string& extension);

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
// whole. Planned from each recording's header and size, then written piece
// by piece straight from the recordings, so that joining hours holds no
// more than a piece in memory. Logs whose recording cannot be read, or is
// no longer the one indexed, are left out and named in Problems (a changed
// recording once).
class JoinedLogClips {
 public:
  // `maxRiffSize`: the RIFF size field is 32 bits; the logs that would take
  // the WAV past it are left out and named (a smaller bound for tests).
  explicit JoinedLogClips(const std::vector<LibraryHit>& hits, uint64_t maxRiffSize = UINT32_MAX);
  // The logs joined; 0 when no clip could be made (nothing to write).
  size_t Count() const { return clips_.size(); }
  // Hands the WAV to `put` in order. False when `put` gave false, or when
  // a recording held fewer bytes than planned (it changed meanwhile: named
  // in Problems), so that the output is not kept.
  bool Write(const ChunkSink& put);
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  struct Clip {
    std::string Path;
    int64_t From = 0;
    uint64_t Sound = 0;  // whole samples, so that the next log starts on one
  };
  std::vector<Clip> clips_;
  std::vector<uint8_t> head_;  // the first clip's header
  std::vector<std::string> problems_;
};

}  // namespace mv
