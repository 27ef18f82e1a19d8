// How far a recording is read, the same on every system.
#include <algorithm>
#include <cstring>

#include "sys/FileReplace.h"

namespace mv {

uint64_t RecordingReadLimit(const uint8_t* head, size_t size, std::optional<uint64_t> regularSize) {
  if (size < kRecordingHeadBytes || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return std::min<uint64_t>(size, kRecordingHeadBytes);
  const uint64_t declared = uint64_t{head[4]} | uint64_t{head[5]} << 8 | uint64_t{head[6]} << 16 |
                            uint64_t{head[7]} << 24;
  uint64_t limit = declared + 8;
  if (regularSize) limit = std::max(limit, *regularSize);
  return std::min(limit, kRecordingMaxBytes);
}

}  // namespace mv
