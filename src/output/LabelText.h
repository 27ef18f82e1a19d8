#pragma once
// The audio editors' label file of the shown logs: one line per log, its
// start and end in seconds from the first sample of the recording, then
// its text, tab-separated, LF after every line, UTF-8. An editor that
// opens the recording and imports the file shows each log as a labelled
// stretch of the sound.
#include <cstdint>
#include <span>
#include <string>

namespace mv {

struct AudioLabel {
  int64_t StartPos = 0;  // file positions of the log's first and end records
  int64_t EndPos = 0;
  std::string Text;  // Latin-1, as the grid shows it
};

// The lines of `labels` for a recording whose samples start at file
// position `dataStart` (76,800 bytes a second). Seconds have six decimals
// and a '.' whatever the locale; a position before the samples counts as
// 0. Tabs and line breaks in a text become spaces.
std::string AudioLabelText(std::span<const AudioLabel> labels, int64_t dataStart);

}  // namespace mv
