#pragma once
// The extractor's rules for the record table beyond decoding single
// records: where a late beacon record belongs, and the closing record that
// ends the last reception at the end of the audio.
#include <cstdint>
#include <optional>

#include "recording/RawInfo.h"

namespace mv {

// A beacon record that follows an idle event record this closely (two event
// records' worth of samples) belongs before it: the receiver reports the
// beacon after the end of the reception it came in.
constexpr int64_t kBeaconReorderDistance = 164;

// Called once record `index` of `rawData` has been stored. When it is a
// beacon record that belongs before the idle event record stored just
// before it, swaps the two and gives true.
bool ReorderLateBeacon(TRawInfo* rawData, int index);

// The closing "Wav END" record of a table of `rawCount` records: an idle
// event record at the last sample of a file of the declared RIFF size,
// dated from the last event record with a non-zero busy word (the base) by
// its distance in bytes, in whole seconds, with the base's frequency and
// level. `modeBytes` are the two receive-mode bytes the scan's assembly
// buffer last held; the closing record reports their mode. None when the
// table holds no such base record. With `stopPosition`, reading stopped
// there (a full table): the record stands at that position instead, so that
// no log runs past what was read.
std::optional<TRawInfo> ClosingRecord(const TRawInfo* rawData, int rawCount, uint32_t riffSize,
                                      const uint8_t modeBytes[2],
                                      std::optional<int64_t> stopPosition = std::nullopt);

}  // namespace mv
