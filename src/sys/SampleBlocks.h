#pragma once
// Hands the scan the file's bytes a block at a time, for a reader that
// scans each block while it is still in the processor's cache instead of
// running over the whole file in memory a second time. The recording
// reader (RecordingInput) gives it; the session's scan reads through it.
// WavStream still holds the whole file (or its header and clips) for
// everything else.
#include <cstddef>
#include <cstdint>

namespace mv {

class SampleBlocks {
 public:
  virtual ~SampleBlocks() = default;
  // Points `data` at the file's bytes [offset, offset + size), valid until
  // the next call, and gives how many it holds: fewer only at the end of
  // the file or when reading failed (the reader keeps the error).
  virtual size_t Read(int64_t offset, size_t size, const uint8_t*& data) = 0;
};

}  // namespace mv
