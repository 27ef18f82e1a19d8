#pragma once
// The sound of one log found in the library, read from its recording:
// the segment image the main window plays for that log (PartWav), made
// from the recording's header and the log's own bytes only, so that
// listening through a search over a card of hours reads seconds of it.
#include <cstdint>
#include <string>
#include <vector>

namespace mv {

enum class LogClipOutcome {
  Made,        // Image holds the log's sound
  Unreadable,  // the recording could not be opened or read (offline, gone)
  NoImage,     // the file is no WAV the segment image can be made of
};

struct LogClip {
  LogClipOutcome Outcome = LogClipOutcome::NoImage;
  std::vector<uint8_t> Image;
  int64_t DataSize = 0;  // the image's declared sound bytes
  size_t DataStart = 0;  // offset of the first sound byte in Image
  std::string Error;     // Unreadable: the system's reason, with the path
};

// The image of the bytes [startPos, endPos) of the recording at `path`,
// byte for byte what PartWav_Build makes of the whole file.
LogClip ReadLogClip(const std::string& path, int64_t startPos, int64_t endPos);

// The same image described, for writing it piece by piece: its header (as
// far as the first sound byte) and the bytes of the recording that follow
// it, read from the header and the file's size alone. A log of hours is
// then cut without ever lying whole in memory.
struct LogClipPlan {
  LogClipOutcome Outcome = LogClipOutcome::NoImage;
  std::vector<uint8_t> Head;  // the image's bytes before the sound
  int64_t DataSize = 0;       // the image's declared sound bytes
  int64_t CopyFrom = 0;       // where the sound lies in the recording
  uint64_t CopyCount = 0;     // and how many of its bytes the image holds
  std::string Error;          // Unreadable: the system's reason, with the path
};
LogClipPlan PlanLogClip(const std::string& path, int64_t startPos, int64_t endPos);

}  // namespace mv
