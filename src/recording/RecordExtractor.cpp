#include "recording/RecordExtractor.h"

#include <utility>

#include "platform/DateTime.h"
#include "recording/EventDecoder.h"

namespace mv {

bool ReorderLateBeacon(TRawInfo* rawData, int index) {
  if (index <= 0) return false;
  TRawInfo& beacon = rawData[index];
  TRawInfo& before = rawData[index - 1];
  if (beacon.DataType != kHuzuiTypeD4 || before.DataType != kEventRecordType || before.Busy != 0 ||
      beacon.Position - before.Position > kBeaconReorderDistance)
    return false;
  std::swap(before, beacon);
  return true;
}

std::optional<TRawInfo> ClosingRecord(const TRawInfo* rawData, int rawCount, uint32_t riffSize,
                                      const uint8_t modeBytes[2],
                                      std::optional<int64_t> stopPosition) {
  const TRawInfo* base = nullptr;
  for (int i = rawCount - 1; i >= 0 && !base; --i)
    if (rawData[i].DataType == kEventRecordType && rawData[i].Busy != 0) base = &rawData[i];
  if (!base) return std::nullopt;

  TRawInfo closing;
  // The end of the audio: the last sample of a file of the declared length.
  closing.Position = stopPosition ? *stopPosition : int64_t{riffSize} + 6;
  closing.DataType = kEventRecordType;
  closing.Time = WholeSecondDateTime(
      base->Time + static_cast<double>(closing.Position - base->Position) / kBytesPerDay);
  closing.Freq = base->Freq;
  closing.Level = base->Level;
  closing.Busy = 0;
  closing.Info1 = "Wav END";
  closing.Info2 = ReceiveModeText(modeBytes[0], modeBytes[1]);
  return closing;
}

}  // namespace mv
