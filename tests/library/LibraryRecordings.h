#pragma once
// Generated recordings for the library's tests, written to files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "recgen/BeaconMessage.h"
#include "recgen/RecordingBuilder.h"
#include "support/TestFiles.h"

namespace mv::testing {

namespace fs = std::filesystem;

// Receptions in several modes, frequencies and hours, with colour codes,
// TETRA groups and (with `beacons`) beacon messages; `seed` shifts the
// frequencies and dates so that recordings differ.
inline RecordingBuilder VariedBuilder(int seed, bool beacons = false) {
  RecordingBuilder b;
  b.SetStartTime(RecDateTime(2024, 1 + seed % 12, 1 + seed, 10 + seed % 5, 0, 0));
  struct Kind {
    uint32_t busy;
    uint8_t a, b;
    char huzui;  // '3' colour code, '5' TETRA group, 0 none
  };
  const Kind kinds[] = {
      {busy::kNoise, mode::kNfm, 0, 0},   {busy::kDmrSlot1, 0, mode::kDmr, '3'},
      {busy::kDstar, 0, mode::kDstar, 0}, {busy::kTetraTc, 0, mode::kTetraTc, '5'},
      {busy::kNoise, mode::kAm, 0, 0},    {busy::kDmrSlot2, 0, mode::kDmr, '3'},
      {busy::kP25, 0, mode::kP25, 0},     {busy::kNoise, mode::kWfm, 0, 0},
  };
  constexpr int kReceptions = 8;
  for (int i = 0; i < kReceptions; ++i) {
    const Kind& k = kinds[(i + seed) % 8];
    ReceptionOptions r;
    r.StartSample = 38400 + int64_t{i} * 4 * 38400;
    r.LengthSamples = 3 * 38400;
    r.Fields.Freq = 145500000 + (i % 3) * 12500 + seed * 100000;
    r.Fields.Busy = k.busy;
    r.Fields.ModeA = k.a;
    r.Fields.ModeB = k.b;
    r.ToneHz = 400 + 50 * i;
    b.PlaceReception(r);
    const int64_t mid = r.StartSample + 38400 + 500;
    if (k.huzui == '3') b.PlaceRecord(mid, D3RecordBytes(3, i % 2 ? "03" : "13"));
    if (k.huzui == '5')
      b.PlaceRecord(mid, D5RecordBytes("07", i % 2 ? "0000001234" : "0000005678", "0390012500",
                                       "0000000042", '1'));
    if (beacons && i % 2 == 0)
      b.PlaceRecord(mid + 2000, D4RecordBytes(kValidBeaconMessages[static_cast<size_t>(i) % 8]));
  }
  b.SetSampleCount(38400 + int64_t{kReceptions} * 4 * 38400 + 38400);
  return b;
}

inline std::vector<uint8_t> Varied(int seed, bool beacons = false) {
  return VariedBuilder(seed, beacons).Build();
}

}  // namespace mv::testing
