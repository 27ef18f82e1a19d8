// The envelope of a recording made by hand: silence, a tone whose peaks
// fall on samples, and a clipped burst, each a whole number of blocks.
#include "timeline/SampleEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace mv;

namespace {

constexpr int64_t kBlock = SampleEnvelope::kBlockSamples;
constexpr int64_t kHeader = 44;  // where the samples begin in the file

// 4 blocks of silence, 4 of a 600 Hz tone (64 samples a period: samples 16
// and 48 of each period are its peaks, +-8000 exactly), 2 of a burst that
// clips at both rails, then 100 samples of silence (a partial block).
std::vector<uint8_t> SyntheticFile(std::vector<int16_t>& samples) {
  samples.clear();
  for (int64_t i = 0; i < 4 * kBlock; ++i) samples.push_back(0);
  for (int64_t i = 0; i < 4 * kBlock; ++i)
    samples.push_back(static_cast<int16_t>(
        std::lround(8000 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 64))));
  for (int64_t i = 0; i < 2 * kBlock; ++i)
    samples.push_back(i % 2 ? int16_t{32767} : int16_t{-32768});
  for (int64_t i = 0; i < 100; ++i) samples.push_back(0);
  std::vector<uint8_t> file(kHeader, 'h');
  for (const int16_t s : samples) {
    file.push_back(static_cast<uint8_t>(s & 0xFF));
    file.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  return file;
}

}  // namespace

TEST(SampleEnvelope, SilenceToneAndClippedBurst) {
  std::vector<int16_t> samples;
  const std::vector<uint8_t> file = SyntheticFile(samples);
  const SampleEnvelope e =
      SampleEnvelope::Of(file.data(), kHeader, static_cast<int64_t>(file.size()));
  EXPECT_EQ(e.DataStart(), kHeader);
  EXPECT_EQ(e.SampleCount(), static_cast<int64_t>(samples.size()));
  ASSERT_EQ(e.BlockCount(), 11);
  struct Want {
    int64_t first, last;  // blocks
    int16_t min, max;
  };
  const Want wants[] = {{0, 3, 0, 0}, {4, 7, -8000, 8000}, {8, 9, -32768, 32767}, {10, 10, 0, 0}};
  for (const Want& w : wants)
    for (int64_t b = w.first; b <= w.last; ++b) {
      EXPECT_EQ(e.Block(b).Min, w.min) << "block " << b;
      EXPECT_EQ(e.Block(b).Max, w.max) << "block " << b;
    }

  SampleRange r;
  ASSERT_TRUE(e.RangeOf(0, 12 * kBlock, r));  // past the end: clamped
  EXPECT_EQ(r.Min, -32768);
  EXPECT_EQ(r.Max, 32767);
  ASSERT_TRUE(e.RangeOf(3 * kBlock + 5, 3 * kBlock + 6, r));  // one sample of silence
  EXPECT_EQ(r.Min, 0);
  EXPECT_EQ(r.Max, 0);
  ASSERT_TRUE(e.RangeOf(4 * kBlock - 1, 4 * kBlock + 1, r));  // silence and tone
  EXPECT_EQ(r.Min, -8000);
  EXPECT_EQ(r.Max, 8000);
  EXPECT_FALSE(e.RangeOf(e.SampleCount(), e.SampleCount() + 10, r));
  EXPECT_FALSE(e.RangeOf(20, 20, r));
}

// The scan hands the envelope blocks of any length, odd ones included
// when the data begins at an odd offset: the result must not depend on it.
TEST(SampleEnvelope, PiecesGiveTheSameBlocksAsOneGo) {
  std::vector<int16_t> samples;
  const std::vector<uint8_t> file = SyntheticFile(samples);
  const auto size = static_cast<int64_t>(file.size());
  const SampleEnvelope whole = SampleEnvelope::Of(file.data(), kHeader, size);
  for (const int64_t piece : {int64_t{1}, int64_t{3}, int64_t{511}, int64_t{513}, int64_t{4097}}) {
    SampleEnvelope e;
    e.Reset(kHeader);
    for (int64_t pos = kHeader; pos < size; pos += piece)
      e.Add(file.data() + pos, std::min(piece, size - pos));
    e.Finish();
    ASSERT_EQ(e.BlockCount(), whole.BlockCount()) << "pieces of " << piece;
    EXPECT_EQ(e.SampleCount(), whole.SampleCount());
    for (int64_t b = 0; b < e.BlockCount(); ++b) {
      EXPECT_EQ(e.Block(b).Min, whole.Block(b).Min) << "pieces of " << piece << ", block " << b;
      EXPECT_EQ(e.Block(b).Max, whole.Block(b).Max) << "pieces of " << piece << ", block " << b;
    }
  }
}

TEST(SampleEnvelope, AnOddByteAtTheEndIsNoSample) {
  const uint8_t bytes[] = {0x10, 0x00, 0xF0, 0xFF, 0x7F};
  const SampleEnvelope e = SampleEnvelope::Of(bytes, 0, 5);
  EXPECT_EQ(e.SampleCount(), 2);
  ASSERT_EQ(e.BlockCount(), 1);
  EXPECT_EQ(e.Block(0).Min, -16);
  EXPECT_EQ(e.Block(0).Max, 16);
}

// A whole block's extremes are found by several registers at once: each
// sample position of a block must count, whichever register takes it.
TEST(SampleEnvelope, EverySamplePositionOfABlockCounts) {
  for (int64_t j = 0; j < kBlock; ++j) {
    std::vector<uint8_t> bytes(2 * kBlock, 0);
    const auto put = [&](int64_t at, int16_t v) {
      bytes[2 * static_cast<size_t>(at)] = static_cast<uint8_t>(v & 0xFF);
      bytes[2 * static_cast<size_t>(at) + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    };
    put(j, -3);
    put(kBlock - 1 - j == j ? (j + 1) % kBlock : kBlock - 1 - j, 5);
    const SampleEnvelope e =
        SampleEnvelope::Of(bytes.data(), 0, static_cast<int64_t>(bytes.size()));
    ASSERT_EQ(e.BlockCount(), 1);
    EXPECT_EQ(e.Block(0).Min, -3) << "sample " << j;
    EXPECT_EQ(e.Block(0).Max, 5) << "sample " << j;
  }
}
