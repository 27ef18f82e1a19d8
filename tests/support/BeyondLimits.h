#pragma once
// Recordings past the tables' limits, written straight into the samples
// (a builder would keep a copy of every sample): `receptions` receptions
// of 0.56 s (long enough to stay a log), 100 samples apart (too far to be
// joined), each an event when it starts, `extraRecords` accompanying
// records, and an event when it ends. 2,100 receptions make 90 MB.
#include <cstdint>
#include <string>
#include <vector>

#include "recgen/RecordBytes.h"
#include "recgen/RecordingBuilder.h"
#include "recgen/SampleCoding.h"

namespace mv::testing {

struct BeyondLimits {
  static constexpr int64_t kLength = 21504, kGap = 100;

  std::vector<uint8_t> bytes;
  std::vector<double> startTimes;  // each reception's, in order

  BeyondLimits(int receptions, int extraRecords) {
    const int64_t samples = receptions * (kLength + kGap) + 100;
    bytes = PlainWavHeader(kDefaultSampleRate, static_cast<uint32_t>(samples * 2));
    bytes.resize(static_cast<size_t>(kPlainHeaderSize + samples * 2), 0);
    RecordingBuilder clock;
    const std::string extra = HuzuiRecordBytes('6', "");
    for (int i = 0; i < receptions; ++i) {
      const int64_t at = StartSample(i);
      EventFields on, off;
      on.SetDateTime(clock.TimeAtSample(at));
      off.SetDateTime(clock.TimeAtSample(at + kLength));
      off.Busy = 0;
      Place(at, EventRecordBytes(on));
      for (int k = 1; k <= extraRecords; ++k) Place(at + 41 * k, extra);
      Place(at + kLength, EventRecordBytes(off));
      startTimes.push_back(clock.TimeAtSample(at));
    }
  }

  static int64_t StartSample(int reception) { return 10 + reception * (kLength + kGap); }

 private:
  void Place(int64_t sample, const std::string& record) {
    for (size_t i = 0; i < record.size(); ++i) {
      const uint16_t s = CarrierSample(0, static_cast<uint8_t>(record[i]));
      const size_t at = static_cast<size_t>(kPlainHeaderSize + 2 * (sample + int64_t(i)));
      bytes[at] = static_cast<uint8_t>(s);
      bytes[at + 1] = static_cast<uint8_t>(s >> 8);
    }
  }
};

}  // namespace mv::testing
