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

// Reads the block at `pos`: whole samples, 0 when it could not be read.
int64_t ReadBlock(SampleBlocks& blocks, int64_t pos, int64_t to, int64_t blockBytes,
                  const uint8_t*& block) {
  const int64_t want = std::min(blockBytes, to - pos);  // even: whole samples
  return static_cast<int64_t>(blocks.Read(pos, static_cast<size_t>(want), block)) & ~int64_t{1};
}

}  // namespace

BlockScanEnd ScanBlocks(ChannelScanner& scanner, SampleBlocks& blocks, int64_t from, int64_t to,
                        int64_t blockBytes, const std::function<bool()>& onRecord,
                        SampleEnvelope* envelope) {
  BlockScanEnd result = BlockScanEnd::Done;
  std::exception_ptr error;
  bool scanning = true;
  for (int64_t pos = from; pos < to;) {
    if (!scanning && !envelope) break;
    const uint8_t* block = nullptr;
    const int64_t got = ReadBlock(blocks, pos, to, blockBytes, block);
    if (got <= 0) {
      result = BlockScanEnd::ReadEnded;
      break;
    }
    // The envelope takes each block just before the scan does, so the
    // samples are read from memory once for both.
    if (envelope) envelope->Add(block, got);
    if (scanning) {
      try {
        if (!scanner.Feed(block, pos, got, onRecord)) {
          scanning = false;
          result = BlockScanEnd::Stopped;
        }
      } catch (...) {
        if (!envelope) throw;
        error = std::current_exception();
        scanning = false;
      }
    }
    pos += got;
  }
  if (error) std::rethrow_exception(error);
  return result;
}

BlockScanEnd ScanInHalves(ChannelScanner& scanner, SampleBlocks& blocks, SampleBlocks& second,
                          int64_t begin, int64_t end, int64_t blockBytes,
                          const std::function<bool()>& onRecord, SampleEnvelope* envelope) {
  // The middle falls between two of the envelope's blocks.
  constexpr int64_t kStep = 2 * SampleEnvelope::kBlockSamples;
  const int64_t middle = begin + (end - begin) / 2 / kStep * kStep;
  std::promise<int64_t> cutFound;
  std::future<int64_t> cut = cutFound.get_future();
  std::atomic<bool> stopScan{false};   // the first half ended early: its records are the last
  std::atomic<bool> stopReads{false};  // the first half could not be read: nothing more counts
  std::vector<FoundRecord> found;
  ChannelScanner later;  // its DataBuf stays zero until a run begins ('-' or 'D' first)
  SampleEnvelope laterEnvelope;
  if (envelope) laterEnvelope.Reset(middle, (end - middle) / 2);
  BlockScanEnd laterEnd = BlockScanEnd::Done;
  std::exception_ptr laterError;

  std::thread thread([&] {
    bool told = false;
    try {
      bool scanning = true;
      const auto onFound = [&] {
        FoundRecord record;
        record.Position = later.DataPosition;
        std::memcpy(record.Bytes, later.DataBuf, sizeof record.Bytes);
        found.push_back(record);
        return !stopScan.load(std::memory_order_relaxed);
      };
      later.Start();
      for (int64_t pos = middle; pos < end && !stopReads;) {
        if (told && !scanning && !envelope) break;
        const uint8_t* block = nullptr;
        const int64_t got = ReadBlock(second, pos, end, blockBytes, block);
        if (got <= 0) {
          laterEnd = BlockScanEnd::ReadEnded;
          break;
        }
        if (envelope) laterEnvelope.Add(block, got);
        int64_t from = 0;
        if (!told) {
          // The first unmarked sample: where the second half's scan begins.
          while (from < got && (block[from] & 1)) from += 2;
          if (from < got) {
            cutFound.set_value(pos + from);
            told = true;
          }
        }
        if (told && scanning) {
          scanning = !stopScan && later.Feed(block + from, pos + from, got - from, onFound);
          if (!scanning && laterEnd == BlockScanEnd::Done) laterEnd = BlockScanEnd::Stopped;
        }
        pos += got;
      }
    } catch (...) {
      laterError = std::current_exception();
    }
    // No unmarked sample after the middle (or no more reading): the first
    // half's scan goes on to the end.
    if (!told) cutFound.set_value(end);
  });

  // Nothing thrown here leaves before the thread has ended.
  BlockScanEnd firstEnd = BlockScanEnd::Done;
  std::exception_ptr firstError;
  try {
    scanner.Start();
    firstEnd = ScanBlocks(scanner, blocks, begin, middle, blockBytes, onRecord, envelope);
    // The first half goes on to where the second began; the thread says
    // where once it has read that far (at once, but for a failed read).
    if (firstEnd == BlockScanEnd::Done) {
      const int64_t at = cut.get();
      if (at > middle) firstEnd = ScanBlocks(scanner, blocks, middle, at, blockBytes, onRecord);
    }
  } catch (...) {
    firstError = std::current_exception();
  }
  const bool firstDone = firstEnd == BlockScanEnd::Done && !firstError;
  if (!firstDone) stopScan = true;
  if (firstEnd == BlockScanEnd::ReadEnded) stopReads = true;
  thread.join();
  // The envelope goes on to the end whatever ended the scan, as in one piece.
  if (envelope && firstEnd != BlockScanEnd::ReadEnded) envelope->Append(laterEnvelope);
  if (firstError) std::rethrow_exception(firstError);
  if (!firstDone) return firstEnd;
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
  return laterEnd == BlockScanEnd::Stopped ? BlockScanEnd::Done : laterEnd;
}

}  // namespace mv
