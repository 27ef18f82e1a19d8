#include "session/SharedScan.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace mv {
namespace {

// Reads the block at `pos`: whole samples, 0 when it could not be read.
int64_t ReadBlock(SampleBlocks& blocks, int64_t pos, int64_t to, int64_t blockBytes,
                  const uint8_t*& block) {
  const int64_t want = std::min(blockBytes, to - pos);  // even: whole samples
  return static_cast<int64_t>(blocks.Read(pos, static_cast<size_t>(want), block)) & ~int64_t{1};
}

// A record a piece's scanner found, held until it is handed on in order.
struct FoundRecord {
  int64_t Position = 0;
  uint8_t Bytes[sizeof ChannelScanner::DataBuf] = {};
};

// What scanning one piece gave. `Done` is set last, by the thread that
// scanned it.
struct Piece {
  std::vector<FoundRecord> Found;
  SampleEnvelope Envelope;
  ChannelScanner Last;  // its DataBuf: the last run begun ('-' or 'D' first), else zeros
  BlockScanEnd End = BlockScanEnd::Done;
  std::exception_ptr Error;
  std::atomic<bool> Done{false};
};

// What both threads share: the pieces, the next one to take, and when to
// stop.
struct Sharing {
  int64_t Begin = 0, End = 0, PieceBytes = 0, BlockBytes = 0;
  bool KeepEnvelope = false;
  std::vector<std::unique_ptr<Piece>> Pieces;
  std::atomic<int> Next{0};
  std::atomic<bool> StopScan{false};   // no more records are wanted
  std::atomic<bool> StopReads{false};  // nothing more is wanted (a read failed)

  int Count() const { return static_cast<int>(Pieces.size()); }
  bool Wanted() const { return !StopReads && !(StopScan && !KeepEnvelope); }
};

// Scans piece `index` through `reader`: its envelope over its own bytes,
// its records from its first unmarked sample (the very first piece from
// its start) on to the first unmarked sample at or after its end.
void ScanPiece(Sharing& share, int index, SampleBlocks& reader) {
  Piece& piece = *share.Pieces[static_cast<size_t>(index)];
  const int64_t from = share.Begin + index * share.PieceBytes;
  const int64_t to = std::min(share.End, from + share.PieceBytes);
  if (share.KeepEnvelope) piece.Envelope.Reset(from, (to - from) / 2);
  ChannelScanner& scanner = piece.Last;
  scanner.Start();
  bool started = index == 0;
  bool scanning = !share.StopScan;
  const auto onFound = [&] {
    FoundRecord record;
    record.Position = scanner.DataPosition;
    std::memcpy(record.Bytes, scanner.DataBuf, sizeof record.Bytes);
    piece.Found.push_back(record);
    return !share.StopScan.load(std::memory_order_relaxed);
  };
  for (int64_t pos = from; pos < share.End;) {
    // Reads stopped elsewhere (one failed): this piece is cut short here,
    // and no piece after it counts.
    if (share.StopReads) {
      piece.End = BlockScanEnd::ReadEnded;
      return;
    }
    const bool inPiece = pos < to;
    if (!inPiece && !(started && scanning)) break;
    const uint8_t* block = nullptr;
    const int64_t got = ReadBlock(reader, pos, share.End, share.BlockBytes, block);
    if (got <= 0) {
      piece.End = BlockScanEnd::ReadEnded;
      return;
    }
    // Blocks start at the piece's start, and pieces are whole blocks: a
    // block lies in the piece or after it, but for the file's last.
    const int64_t own = inPiece ? std::min(got, to - pos) : 0;
    if (share.KeepEnvelope && own > 0) piece.Envelope.Add(block, own);
    int64_t first = 0;   // where the scan takes up this block
    int64_t last = got;  // and where it leaves it
    if (!started) {
      while (first < own && (block[first] & 1)) first += 2;
      if (first == own) {  // no unmarked sample here: the piece holds no start
        pos += got;
        if (pos >= to) break;
        continue;
      }
      started = true;
    }
    if (!inPiece) {
      // Past the piece: up to the first unmarked sample, where the next
      // piece's scan begins.
      last = 0;
      while (last < got && (block[last] & 1)) last += 2;
    }
    if (scanning && last > first) {
      scanning = !share.StopScan && scanner.Feed(block + first, pos + first, last - first, onFound);
    }
    if (!inPiece && last < got) break;
    pos += got;
  }
}

// Takes pieces in turn until none is left or none is wanted, calling
// `afterEach` (when given) after each.
void TakePieces(Sharing& share, SampleBlocks& reader, const std::function<void()>& afterEach = {}) {
  for (int index; share.Wanted() && (index = share.Next++) < share.Count();) {
    Piece& piece = *share.Pieces[static_cast<size_t>(index)];
    try {
      ScanPiece(share, index, reader);
    } catch (...) {
      piece.Error = std::current_exception();
    }
    if (piece.End == BlockScanEnd::ReadEnded || piece.Error) share.StopReads = true;
    piece.Done.store(true, std::memory_order_release);
    if (afterEach) afterEach();
  }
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

BlockScanEnd ScanOnTwoThreads(ChannelScanner& scanner, SampleBlocks& blocks, SampleBlocks& second,
                              int64_t begin, int64_t end, int64_t blockBytes,
                              const std::function<bool()>& onRecord, SampleEnvelope* envelope) {
  // Sixteen pieces or so, each of whole blocks and of whole envelope blocks.
  const int64_t step = std::lcm(blockBytes, 2 * SampleEnvelope::kBlockSamples);
  Sharing share;
  share.Begin = begin;
  share.End = end;
  share.BlockBytes = blockBytes;
  share.PieceBytes = std::max(step, (end - begin) / 16 / step * step);
  share.KeepEnvelope = envelope != nullptr;
  const int64_t count = (end - begin + share.PieceBytes - 1) / share.PieceBytes;
  for (int64_t i = 0; i < count; ++i) share.Pieces.push_back(std::make_unique<Piece>());
  std::thread helper([&share, &second] { TakePieces(share, second); });

  // The pieces scanned are handed on in order, on this thread, as soon as
  // they are there: their records to onRecord, their envelopes joined.
  BlockScanEnd result = BlockScanEnd::Done;
  std::exception_ptr error;
  int handed = 0;
  bool recording = true;
  const auto handOn = [&] {
    for (; handed < share.Count(); ++handed) {
      Piece& piece = *share.Pieces[static_cast<size_t>(handed)];
      if (!piece.Done.load(std::memory_order_acquire)) return;
      if (piece.Error) {
        if (!error) error = piece.Error;
        share.StopReads = true;
        handed = share.Count();
        return;
      }
      if (envelope) envelope->Append(piece.Envelope);
      for (size_t r = 0; recording && r < piece.Found.size(); ++r) {
        std::memcpy(scanner.DataBuf, piece.Found[r].Bytes, sizeof scanner.DataBuf);
        scanner.DataPosition = piece.Found[r].Position;
        try {
          if (!onRecord()) {
            recording = false;
            result = BlockScanEnd::Stopped;
          }
        } catch (...) {
          error = std::current_exception();
          recording = false;
        }
        if (!recording) share.StopScan = true;
      }
      // What the last run left, as in a scan in one piece.
      if (recording && piece.Last.DataBuf[0] != 0) {
        std::memcpy(scanner.DataBuf, piece.Last.DataBuf, sizeof scanner.DataBuf);
        scanner.DataPosition = piece.Last.DataPosition;
      }
      if (piece.End == BlockScanEnd::ReadEnded) {
        if (result == BlockScanEnd::Done) result = BlockScanEnd::ReadEnded;
        share.StopReads = true;
        handed = share.Count();
        return;
      }
      if (!recording && !envelope) {
        share.StopReads = true;  // nothing more is wanted
        handed = share.Count();
        return;
      }
    }
  };

  // The caller's scanner keeps its DataBuf until a piece's run is handed
  // on: a recording without a run leaves it as it was, as a scan in one
  // piece does.
  scanner.Start();
  // This thread takes pieces too, and hands on what is there between them.
  TakePieces(share, blocks, handOn);
  helper.join();
  handOn();
  if (error) std::rethrow_exception(error);
  // A read that failed in a piece not handed on (one after it was cut
  // short when the reads stopped) still ends the scan as a failed read.
  for (const std::unique_ptr<Piece>& piece : share.Pieces)
    if (piece->End == BlockScanEnd::ReadEnded && result == BlockScanEnd::Done)
      result = BlockScanEnd::ReadEnded;
  return result;
}

}  // namespace mv
