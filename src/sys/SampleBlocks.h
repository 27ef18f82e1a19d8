#pragma once
// Hands the scan the file's bytes a block at a time, for a reader that
// scans each block while it is still in the processor's cache instead of
// running over the whole file in memory a second time. The recording
// reader (RecordingInput) gives it; the session's scan reads through it.
// WavStream still holds the whole file (or its header and clips) for
// everything else.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace mv {

class SampleBlocks {
 public:
  virtual ~SampleBlocks() = default;
  // Points `data` at the file's bytes [offset, offset + size), valid until
  // the next call, and gives how many it holds: fewer only at the end of
  // the file or when reading failed (the reader keeps the error).
  virtual size_t Read(int64_t offset, size_t size, const uint8_t*& data) = 0;
  // Another reader of the same file, with a block of its own, to be read
  // from a second thread while this one is read from the first (a scan of
  // two halves at once); null when the file cannot be read so. A read that
  // fails through it is told by this reader once it is destroyed.
  virtual std::unique_ptr<SampleBlocks> SecondReader() { return nullptr; }
};

}  // namespace mv
