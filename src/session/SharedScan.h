#pragma once
// The channel scan of a long recording read in blocks, shared by two
// threads: copying the samples out of the system's cache takes most of a
// scan, and two processors copy two pieces in little more than the time
// one copies one. The recording is cut into pieces that each thread takes
// in turn, so that a processor slower than the other (busy with other
// work) takes fewer.
//
// A piece is scanned from its first unmarked sample, where every run of
// marked samples has ended: a scan in one piece is there in the Idle
// state too, so the piece's scanner, which starts in it, finds the same
// records. Each piece's scan goes on past its end up to where the next
// one's begins. The records are then handed on in file order on the
// caller's thread, as if the scan had been in one piece: what the caller
// does with each record, and where it may end the scan, is as before. The
// envelope of the samples, when one is kept, is gathered piece by piece
// (pieces begin between two of its blocks) and joined.
#include <cstdint>
#include <functional>

#include "recording/ChannelScanner.h"
#include "sys/SampleBlocks.h"
#include "timeline/SampleEnvelope.h"

namespace mv {

// Below this, starting a thread costs about what it saves.
inline constexpr int64_t kSharedScanMinBytes = int64_t{16} << 20;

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

// Scans [begin, end) from a fresh start as ScanBlocks does, shared with a
// second thread that reads through `second`; onRecord is called on the
// caller's thread for every record in file order, with scanner.DataBuf and
// DataPosition set. At the end scanner.DataBuf holds what a scan in one
// piece leaves there, and `envelope` (reset for [begin, end), finished by
// the caller) has taken every sample read.
BlockScanEnd ScanOnTwoThreads(ChannelScanner& scanner, SampleBlocks& blocks, SampleBlocks& second,
                              int64_t begin, int64_t end, int64_t blockBytes,
                              const std::function<bool()>& onRecord,
                              SampleEnvelope* envelope = nullptr);

}  // namespace mv
