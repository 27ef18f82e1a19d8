#include "session/HalvesScan.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <future>
#include <thread>
#include <vector>

namespace mv {
namespace {

// A record the second half's scanner found, held until the first half's
// records have been handed on.
struct FoundRecord {
  int64_t Position = 0;
  uint8_t Bytes[sizeof ChannelScanner::DataBuf] = {};
};

// The offset of the first unmarked sample of [from, to), or `to`; -1 when
// a block could not be read.
int64_t FirstUnmarked(SampleBlocks& blocks, int64_t from, int64_t to, int64_t blockBytes) {
  for (int64_t pos = from; pos < to;) {
    const uint8_t* block = nullptr;
    const int64_t want = std::min(blockBytes, to - pos);
    const int64_t got =
        static_cast<int64_t>(blocks.Read(pos, static_cast<size_t>(want), block)) & ~int64_t{1};
    if (got <= 0) return -1;
    for (int64_t i = 0; i < got; i += 2)
      if (!(block[i] & 1)) return pos + i;
    pos += got;
  }
  return to;
}

}  // namespace

BlockScanEnd ScanBlocks(ChannelScanner& scanner, SampleBlocks& blocks, int64_t from, int64_t to,
                        int64_t blockBytes, const std::function<bool()>& onRecord) {
  for (int64_t pos = from; pos < to;) {
    const uint8_t* block = nullptr;
    const int64_t want = std::min(blockBytes, to - pos);  // even: whole samples
    const int64_t got =
        static_cast<int64_t>(blocks.Read(pos, static_cast<size_t>(want), block)) & ~int64_t{1};
    if (got <= 0) return BlockScanEnd::ReadEnded;
    if (!scanner.Feed(block, pos, got, onRecord)) return BlockScanEnd::Stopped;
    pos += got;
  }
  return BlockScanEnd::Done;
}

BlockScanEnd ScanInHalves(ChannelScanner& scanner, SampleBlocks& blocks, SampleBlocks& second,
                          int64_t begin, int64_t end, int64_t blockBytes,
                          const std::function<bool()>& onRecord) {
  const int64_t middle = begin + ((end - begin) / 2 & ~int64_t{1});
  std::promise<int64_t> cutFound;
  std::future<int64_t> cut = cutFound.get_future();
  std::atomic<bool> stop{false};
  std::vector<FoundRecord> found;
  ChannelScanner later;  // its DataBuf stays zero until a run begins ('-' or 'D' first)
  BlockScanEnd laterEnd = BlockScanEnd::Done;
  std::exception_ptr laterError;

  std::thread thread([&] {
    bool told = false;
    try {
      const int64_t at = FirstUnmarked(second, middle, end, blockBytes);
      cutFound.set_value(at < 0 ? end : at);
      told = true;
      if (at < 0) {
        laterEnd = BlockScanEnd::ReadEnded;
        return;
      }
      later.Start();
      laterEnd = ScanBlocks(later, second, at, end, blockBytes, [&] {
        FoundRecord record;
        record.Position = later.DataPosition;
        std::memcpy(record.Bytes, later.DataBuf, sizeof record.Bytes);
        found.push_back(record);
        return !stop.load(std::memory_order_relaxed);
      });
    } catch (...) {
      laterError = std::current_exception();
      if (!told) cutFound.set_value(end);
    }
  });
  // The thread ends before anything it writes to goes, whatever happens
  // here; unless the first half was scanned to its end, it is told to stop.
  struct Meeting {
    std::thread& thread;
    std::atomic<bool>& stop;
    bool firstHalfDone = false;
    ~Meeting() {
      if (!firstHalfDone) stop = true;
      thread.join();
    }
  };

  BlockScanEnd firstEnd;
  {
    Meeting meeting{thread, stop};
    scanner.Start();
    firstEnd = ScanBlocks(scanner, blocks, begin, middle, blockBytes, onRecord);
    // The first half goes on to where the second began; the thread says
    // where once it has read that far (at once, but for a failed read).
    if (firstEnd == BlockScanEnd::Done) {
      const int64_t at = cut.get();
      if (at > middle) firstEnd = ScanBlocks(scanner, blocks, middle, at, blockBytes, onRecord);
    }
    meeting.firstHalfDone = firstEnd == BlockScanEnd::Done;
  }
  if (firstEnd != BlockScanEnd::Done) return firstEnd;
  if (laterError) std::rethrow_exception(laterError);

  for (const FoundRecord& record : found) {
    std::memcpy(scanner.DataBuf, record.Bytes, sizeof record.Bytes);
    scanner.DataPosition = record.Position;
    if (!onRecord()) return BlockScanEnd::Stopped;
  }
  // What the last run left, as in a scan in one piece; the first half's
  // when no run began in the second.
  if (later.DataBuf[0] != 0) {
    std::memcpy(scanner.DataBuf, later.DataBuf, sizeof later.DataBuf);
    scanner.DataPosition = later.DataPosition;
  }
  return laterEnd;
}

}  // namespace mv
