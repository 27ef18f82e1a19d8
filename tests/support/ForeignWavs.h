#pragma once
// WAV files that did not come from the receiver, as a card or a music
// folder may hold them beside its recordings: ordinary sound in the usual
// formats without a single record, and files whose first record is an
// accompanying one without a date. Made with the test recording builder,
// whose samples carry no record bits unless one is placed.
#include <cstdint>
#include <string>
#include <vector>

#include "recgen/RecordingBuilder.h"

namespace mv::testing {

struct ForeignWav {
  std::string name;
  std::vector<uint8_t> bytes;
  bool hasRecords = false;  // an undated accompanying record first
};

// The body of a "fmt " chunk; `extensible` gives WAVE_FORMAT_EXTENSIBLE
// with the PCM sub-format.
inline std::string FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                              bool extensible = false) {
  const uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
  std::string b;
  PutLe16(b, extensible ? 0xFFFE : tag);
  PutLe16(b, channels);
  PutLe32(b, rate);
  PutLe32(b, rate * align);
  PutLe16(b, align);
  PutLe16(b, bits);
  if (extensible) {
    PutLe16(b, 22);    // the size of what follows
    PutLe16(b, bits);  // valid bits per sample
    PutLe32(b, channels == 2 ? 3 : 4);
    PutLe16(b, tag);  // the sub-format GUID: the tag, then the fixed tail
    b += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  return b;
}

inline std::vector<uint8_t> SoundWav(const std::string& formatBody) {
  RecordingBuilder b;
  b.SetSampleCount(3 * 38400);
  b.AddAudioTone(0, 3 * 38400, 440, 9000);
  b.AddAudioNoise(0, 3 * 38400, 300);
  b.SetFormatBody(formatBody);
  return b.Build();
}

inline std::vector<ForeignWav> ForeignWavs() {
  std::vector<ForeignWav> out = {
      {"mono16_38400.wav", SoundWav(PcmFormatBody(38400))},
      {"stereo16_44100.wav", SoundWav(FormatBody(1, 2, 44100, 16))},
      {"stereo24_48000.wav", SoundWav(FormatBody(1, 2, 48000, 24))},
      {"float32_48000.wav", SoundWav(FormatBody(3, 1, 48000, 32))},
      {"mono8_8000.wav", SoundWav(FormatBody(1, 1, 8000, 8))},
      {"extensible24_48000.wav", SoundWav(FormatBody(1, 2, 48000, 24, true))},
  };
  // The receiver's own kind of file, but its first record carries no date:
  // alone, and before a dated reception.
  RecordingBuilder alone;
  alone.PlaceRecord(1000, D1RecordBytes("NAC:293      ", "        ", "UID:0000123     "));
  alone.SetSampleCount(3 * 38400);
  out.push_back({"undated_first.wav", alone.Build(), true});
  RecordingBuilder before = alone;
  ReceptionOptions r;
  r.StartSample = 38400;
  r.LengthSamples = 38400;
  before.PlaceReception(r);
  before.SetSampleCount(4 * 38400);
  out.push_back({"undated_then_dated.wav", before.Build(), true});
  return out;
}

}  // namespace mv::testing
