#pragma once
// Builds a recording as the receiver writes it, in memory, for tests,
// benchmarks and fuzz seeds: RIFF/WAVE, a 16-bit PCM mono "fmt " chunk,
// optional extra chunks, then "data" with the samples. Sound and records
// are laid down separately and merged by Build(): every sample keeps its
// audio, with bit 0 clear unless a record byte was placed on it.
//
// Byte position of sample k in the file: DataOffset() + 2k. The record
// clock (start time plus time skips) turns a sample index into the date
// and time that the receiver would write into an event record there, at
// 76800 bytes (38400 samples) per second.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recgen/BeaconMessage.h"
#include "recgen/RecordBytes.h"
#include "recgen/SampleCoding.h"

namespace mv {

// Ways to make the container lie, for damaged-file tests. Chunks are
// written without pad bytes after odd sizes, as the receiver does.
struct ContainerFaults {
  std::optional<uint32_t> RiffSize;  // default: true file length - 8
  std::optional<uint32_t> FmtSize;   // default: length of the format body
  std::optional<uint32_t> DataSize;  // default: 2 * SampleCount()
  std::optional<size_t> TruncateTo;  // cut the finished image to this length
  bool OmitDataChunk = false;        // write neither the "data" header nor samples
  std::string RiffId = "RIFF", WaveId = "WAVE", FmtId = "fmt ", DataId = "data";
  std::string Trailing;  // raw bytes after the samples (counted in the RIFF size)
};

// One reception as the receiver reports it: a busy event record at the
// start and every `IntervalSamples`, then (optionally) an idle record
// (busy word 0) at StartSample + LengthSamples. Times come from the clock.
struct ReceptionOptions {
  int64_t StartSample = 0;
  int64_t LengthSamples = kDefaultSampleRate;
  EventFields Fields;  // frequency, level, busy word, mode bytes
  int64_t IntervalSamples = kDefaultSampleRate;
  bool EndWithIdle = true;
  double ToneHz = 0;  // > 0: a tone over the whole reception
  int ToneAmplitude = 8000;
};

struct PlacedReception {
  std::vector<int64_t> BusySamples;
  int64_t IdleSample = -1;  // -1: none
};

// Everything placed on the channel, in call order.
struct Placement {
  int64_t Sample = 0;
  std::string Bytes;
  bool IsRecord = false;  // PlaceRecord/PlaceEvent, not PlaceMarkedRun
};

class RecordingBuilder {
 public:
  explicit RecordingBuilder(uint32_t sampleRate = kDefaultSampleRate);

  uint32_t SampleRate() const { return sampleRate_; }
  int64_t SampleCount() const { return static_cast<int64_t>(audio_.size()); }
  // Grows with silence (or cuts) to `count` samples. Placing records and
  // tones grows the data as needed.
  void SetSampleCount(int64_t count);
  void SetSeconds(double seconds);

  // Sound. Both replace the audio of the range.
  void AddAudioTone(int64_t startSample, int64_t count, double hz, int amplitude);
  void AddAudioNoise(int64_t startSample, int64_t count, int amplitude, uint32_t seed = 1);

  // Channel. Each byte i of `bytes` marks sample sampleIndex + i and
  // carries the byte; returns the index after the last one. PlaceRecord is
  // meant for whole records, PlaceMarkedRun for anything else (broken
  // runs, stray bytes); they differ only in Placement::IsRecord.
  int64_t PlaceRecord(int64_t sampleIndex, std::string_view bytes);
  int64_t PlaceMarkedRun(int64_t sampleIndex, std::string_view bytes);
  // Clears the marker of one sample (breaks a run).
  void UnmarkSample(int64_t sampleIndex);
  // Exact 16-bit value for one sample, overriding audio and channel.
  void SetRawSample(int64_t sampleIndex, uint16_t value);

  // Record clock.
  void SetStartTime(double dateTime);  // time at sample 0; default 2019-01-02 03:04:05
  double StartTime() const { return startTime_; }
  // From `fromSample` on, the clock runs `seconds` ahead of the position.
  void AddTimeSkip(int64_t fromSample, double seconds);
  double TimeAtSample(int64_t sampleIndex) const;
  // An event record at `sampleIndex` with the clock's date and time.
  int64_t PlaceEvent(int64_t sampleIndex, EventFields fields);
  PlacedReception PlaceReception(const ReceptionOptions& reception);

  // Container.
  void SetFormatBody(std::string body);  // default: PcmFormatBody(rate)
  // Chunks between "fmt " and "data", in call order; `id` is cut or
  // padded with blanks to 4 bytes. Odd sizes get no pad byte.
  void AddChunk(std::string_view id, std::string_view body);
  ContainerFaults& Faults() { return faults_; }
  const ContainerFaults& Faults() const { return faults_; }

  int64_t DataOffset() const;
  int64_t BytePosition(int64_t sampleIndex) const { return DataOffset() + 2 * sampleIndex; }
  const std::vector<Placement>& Placements() const { return placements_; }

  // The sample values as they will be written.
  std::vector<uint16_t> Samples() const;
  std::vector<uint8_t> Build() const;

 private:
  void Ensure(int64_t count);
  int64_t Place(int64_t sampleIndex, std::string_view bytes, bool isRecord);

  uint32_t sampleRate_;
  std::vector<int16_t> audio_;
  std::vector<int16_t> channel_;  // -1: unmarked, else the byte
  std::vector<std::pair<int64_t, uint16_t>> raw_;
  std::vector<Placement> placements_;
  std::vector<std::pair<int64_t, double>> skips_;
  double startTime_;
  std::string formatBody_;
  std::vector<std::pair<std::string, std::string>> chunks_;
  ContainerFaults faults_;
};

}  // namespace mv
