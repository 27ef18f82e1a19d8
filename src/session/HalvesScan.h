#pragma once
// The channel scan of a long recording read in blocks, as two halves at
// once: copying the samples out of the system's cache takes most of a
// scan, and two processors copy two halves in little more than the time
// one copies one.
//
// The second half is scanned from the first unmarked sample after the
// middle, where every run of marked samples has ended: a scan in one piece
// is there in the Idle state too, so the second scanner, which starts in
// it, finds the same records. The first half's scan goes on up to that
// sample. The second half's records are then handed on in file order, as
// if the scan had been in one piece: what the caller does with each
// record, and where it may end the scan, is as before. The envelope of the
// samples, when one is kept, is gathered by each half for its own samples
// (the middle falls between two of its blocks) and joined.
#include <cstdint>
#include <functional>

#include "recording/ChannelScanner.h"
#include "sys/SampleBlocks.h"
#include "timeline/SampleEnvelope.h"

namespace mv {

// Below this, starting a thread costs about what it saves.
inline constexpr int64_t kHalvesScanMinBytes = int64_t{16} << 20;

enum class BlockScanEnd {
  Done,      // the range was scanned to its end
  Stopped,   // onRecord ended the scan
  ReadEnded  // a block could not be read (the reader holds the error)
};

// Feeds the whole samples of [from, to), read through `blocks` in pieces
// of `blockBytes`, to `scanner` as it stands (not restarted), and to
// `envelope` when given. With an envelope, a scan that ends early
// (onRecord said stop, or threw) goes on reading to `to` for the envelope,
// and what onRecord threw is thrown then.
BlockScanEnd ScanBlocks(ChannelScanner& scanner, SampleBlocks& blocks, int64_t from, int64_t to,
                        int64_t blockBytes, const std::function<bool()>& onRecord,
                        SampleEnvelope* envelope = nullptr);

// Scans [begin, end) from a fresh start as ScanBlocks does, the second
// half through `second` on a thread of its own; onRecord is called on the
// caller's thread for every record in file order, with scanner.DataBuf and
// DataPosition set. At the end scanner.DataBuf holds what a scan in one
// piece leaves there, and `envelope` (reset for [begin, end), finished by
// the caller) has taken every sample read.
BlockScanEnd ScanInHalves(ChannelScanner& scanner, SampleBlocks& blocks, SampleBlocks& second,
                          int64_t begin, int64_t end, int64_t blockBytes,
                          const std::function<bool()>& onRecord,
                          SampleEnvelope* envelope = nullptr);

}  // namespace mv
