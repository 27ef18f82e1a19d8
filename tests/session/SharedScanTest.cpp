// A recording scanned by two threads, piece by piece, finds what a scan in
// one piece finds, in the same order, wherever the pieces begin (in a gap,
// inside a record, inside a broken run), and ends the same way: stopped by
// the caller, at a record that throws, or at a block that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "recgen/RecordBytes.h"
#include "recgen/SampleCoding.h"
#include "session/SharedScan.h"

using namespace mv;

namespace {

// The file's bytes in blocks, failing from `failAt` on when set.
class MemoryBlocks : public SampleBlocks {
 public:
  MemoryBlocks(const std::vector<uint8_t>& bytes, int64_t failAt = -1)
      : bytes_(bytes), failAt_(failAt) {}
  size_t Read(int64_t offset, size_t size, const uint8_t*& data) override {
    if (failAt_ >= 0 && offset + static_cast<int64_t>(size) > failAt_) return 0;
    const size_t at = static_cast<size_t>(offset);
    if (at >= bytes_.size()) return 0;
    block_.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(bytes_.size(), at + size)));
    data = block_.data();
    return block_.size();
  }

 private:
  const std::vector<uint8_t>& bytes_;
  int64_t failAt_;
  std::vector<uint8_t> block_;  // a copy: a reader may not hand out the file itself
};

// Quiet samples with records and broken runs packed close together, so
// that any middle falls near one.
std::vector<uint8_t> PackedChannel() {
  const std::string ev = EventRecordBytes(EventFields{});
  const std::string d3 = D3RecordBytes(0, "088.5");
  std::vector<std::string> runs = {ev, d3, "Z" + ev, ev.substr(0, 17), d3 + ev, "D" + d3};
  std::vector<uint8_t> bytes(2 * 6000);
  for (size_t i = 0; i < bytes.size() / 2; ++i) {
    const uint16_t v = QuietSample(static_cast<int16_t>(i * 37));
    bytes[2 * i] = static_cast<uint8_t>(v & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  size_t sample = 3;
  for (size_t r = 0; sample + 100 < bytes.size() / 2; ++r) {
    const std::string& run = runs[r % runs.size()];
    for (size_t i = 0; i < run.size(); ++i) {
      const uint16_t v = CarrierSample(0, static_cast<uint8_t>(run[i]));
      bytes[2 * (sample + i)] = static_cast<uint8_t>(v & 0xFF);
      bytes[2 * (sample + i) + 1] = static_cast<uint8_t>(v >> 8);
    }
    sample += run.size() + 1 + r % 5;  // gaps of one to five samples
  }
  return bytes;
}

struct Outcome {
  std::vector<std::pair<int64_t, std::string>> records;
  std::string lastBuf;
  int64_t lastPosition = 0;
  BlockScanEnd end = BlockScanEnd::Done;
  std::vector<std::pair<int16_t, int16_t>> envelope;  // each block's extremes
  int64_t envelopeSamples = 0;
  bool operator==(const Outcome&) const = default;
};

// `stopAfter` records, then onRecord says stop (0: never). With an
// envelope kept, as the window keeps one.
Outcome Scan(bool halves, const std::vector<uint8_t>& bytes, int64_t begin, int64_t end,
             int64_t block, size_t stopAfter = 0, int64_t failAt = -1, bool withEnvelope = false) {
  MemoryBlocks first(bytes, failAt), second(bytes, failAt);
  ChannelScanner scanner;
  SampleEnvelope kept;
  SampleEnvelope* const envelope = withEnvelope ? &kept : nullptr;
  if (envelope) kept.Reset(begin, (end - begin) / 2);
  Outcome out;
  const auto onRecord = [&] {
    const int length =
        scanner.DataBuf[0] == '-' ? ChannelScanner::kEventLength : ChannelScanner::kHuzuiLength;
    out.records.emplace_back(scanner.DataPosition,
                             std::string(reinterpret_cast<const char*>(scanner.DataBuf), length));
    return stopAfter == 0 || out.records.size() < stopAfter;
  };
  if (halves) {
    out.end = ScanOnTwoThreads(scanner, first, second, begin, end, block, onRecord, envelope);
  } else {
    scanner.Start();
    out.end = ScanBlocks(scanner, first, begin, end, block, onRecord, envelope);
  }
  out.lastBuf.assign(reinterpret_cast<const char*>(scanner.DataBuf), sizeof scanner.DataBuf);
  out.lastPosition = scanner.DataPosition;
  kept.Finish();
  for (int64_t b = 0; b < kept.BlockCount(); ++b)
    out.envelope.emplace_back(kept.Block(b).Min, kept.Block(b).Max);
  out.envelopeSamples = kept.SampleCount();
  return out;
}

TEST(SharedScan, FindsWhatOnePieceFindsWhereverThePiecesFall) {
  const std::vector<uint8_t> bytes = PackedChannel();
  const int64_t size = static_cast<int64_t>(bytes.size());
  // Moving the range's start two bytes at a time moves every piece's start
  // one sample, across records, gaps and broken runs.
  for (int64_t begin = 0; begin <= 1100; begin += 2) {
    for (int64_t block : {64, 4096}) {
      const Outcome one = Scan(false, bytes, begin, size, block);
      ASSERT_EQ(Scan(true, bytes, begin, size, block), one)
          << "from " << begin << ", blocks " << block;
    }
  }
  // With the envelope the window keeps: pieces begin between two of its
  // blocks, and their envelopes join into the one of the whole.
  for (int64_t begin = 0; begin <= 1600; begin += 50) {
    const Outcome one = Scan(false, bytes, begin, size, 192, 0, -1, true);
    ASSERT_EQ(one.envelopeSamples, (size - begin) / 2);
    ASSERT_EQ(Scan(true, bytes, begin, size, 192, 0, -1, true), one) << "from " << begin;
  }
  // Started at an odd offset too (a header of odd length).
  EXPECT_EQ(Scan(true, bytes, 1, size - 1, 256), Scan(false, bytes, 1, size - 1, 256));
  EXPECT_GT(Scan(false, bytes, 0, size, 64).records.size(), 100u);
}

TEST(SharedScan, EndsWhereOnePieceEnds) {
  const std::vector<uint8_t> bytes = PackedChannel();
  const int64_t size = static_cast<int64_t>(bytes.size());
  const Outcome all = Scan(false, bytes, 0, size, 128);
  const size_t total = all.records.size();
  for (const size_t stopAfter : {size_t{5}, total / 2, total / 2 + 1, total - 5, total}) {
    for (const bool withEnvelope : {false, true}) {
      const Outcome one = Scan(false, bytes, 0, size, 128, stopAfter, -1, withEnvelope);
      EXPECT_EQ(one.end, BlockScanEnd::Stopped);
      // A scan stopped early still takes every sample into the envelope.
      if (withEnvelope) {
        EXPECT_EQ(one.envelopeSamples, size / 2);
      }
      EXPECT_EQ(Scan(true, bytes, 0, size, 128, stopAfter, -1, withEnvelope), one)
          << "stopped after " << stopAfter << (withEnvelope ? ", with the envelope" : "");
    }
  }
  // A block that cannot be read ends the scan there (the open then fails
  // with the reader's error): the records before it are the file's first
  // ones, in order. Which of those in the failing block's neighbourhood
  // were read depends on where the blocks start, which differs.
  for (const int64_t failAt : {size / 4, size / 2 + 130, size * 3 / 4}) {
    const Outcome halves = Scan(true, bytes, 0, size, 128, 0, failAt);
    EXPECT_EQ(halves.end, BlockScanEnd::ReadEnded) << "failing at " << failAt;
    ASSERT_LE(halves.records.size(), total);
    EXPECT_TRUE(std::equal(halves.records.begin(), halves.records.end(), all.records.begin()))
        << "failing at " << failAt;
    for (const auto& [position, text] : halves.records) EXPECT_LT(position, failAt);
  }
}

TEST(SharedScan, ARecordThatThrowsEndsBothThreads) {
  const std::vector<uint8_t> bytes = PackedChannel();
  const auto size = static_cast<int64_t>(bytes.size());
  // In the first half, in the middle and in the second half's records;
  // with an envelope, it is whole before the error goes on.
  for (const int throwAt : {3, 55, 100}) {
    for (const bool withEnvelope : {false, true}) {
      MemoryBlocks first(bytes), second(bytes);
      ChannelScanner scanner;
      SampleEnvelope envelope;
      envelope.Reset(0, size / 2);
      int calls = 0;
      EXPECT_THROW(ScanOnTwoThreads(
                       scanner, first, second, 0, size, 64,
                       [&]() -> bool {
                         if (++calls == throwAt) throw std::runtime_error("bad date");
                         return true;
                       },
                       withEnvelope ? &envelope : nullptr),
                   std::runtime_error);
      EXPECT_EQ(calls, throwAt);
      if (withEnvelope) {
        EXPECT_EQ(envelope.SampleCount(), size / 2);
      }
    }
  }
}

}  // namespace
