#pragma once
// The level of a recording at a glance: the lowest and highest sample of
// every block of kBlockSamples samples, gathered in the one pass over the
// samples that opening a recording makes anyway. Any strip width is drawn
// from these blocks without going back to the samples: a pixel column
// takes the extremes of the blocks it covers. At 256 samples (6.7 ms) a
// block keeps clipped peaks and short bursts visible at every zoom the
// strip allows, and an hour costs about 2 MB.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv {

struct SampleRange {
  int16_t Min = 0;
  int16_t Max = 0;
};

class SampleEnvelope {
 public:
  static constexpr int64_t kBlockSamples = 256;

  // Starts an empty envelope for samples that begin at file offset
  // `dataStart` (the first sample of the "data" chunk); room is made for
  // `expectedSamples` at once, so that the table is not copied as it grows.
  void Reset(int64_t dataStart, int64_t expectedSamples = 0);
  // Takes the next bytes of 16-bit little-endian samples, in file order;
  // a sample may be split between two calls.
  void Add(const uint8_t* bytes, int64_t size);
  // Closes the last, partly filled block.
  void Finish();
  // Takes on `later`, the envelope of the samples that follow these (read
  // apart, by another thread), not finished yet. These must end on a whole
  // block, so that the blocks of both line up.
  void Append(const SampleEnvelope& later);

  // The envelope of file[begin, end) in one go.
  static SampleEnvelope Of(const uint8_t* file, int64_t begin, int64_t end);

  int64_t DataStart() const { return dataStart_; }
  // Whole samples taken so far.
  int64_t SampleCount() const { return samples_; }
  int64_t BlockCount() const { return static_cast<int64_t>(blocks_.size()); }
  const SampleRange& Block(int64_t index) const { return blocks_[static_cast<size_t>(index)]; }
  // The extremes of the blocks that hold samples [first, end), clamped to
  // the samples taken; nothing when that range is empty.
  bool RangeOf(int64_t first, int64_t end, SampleRange& out) const;

 private:
  void AddSamples(const uint8_t* bytes, int64_t count);
  void CloseBlock();

  int64_t dataStart_ = 0;
  int64_t samples_ = 0;
  std::vector<SampleRange> blocks_;
  SampleRange open_{INT16_MAX, INT16_MIN};  // the block being filled
  int64_t openCount_ = 0;
  bool pendingByte_ = false;  // the low byte of a sample split between calls
  uint8_t pending_ = 0;
};

}  // namespace mv
