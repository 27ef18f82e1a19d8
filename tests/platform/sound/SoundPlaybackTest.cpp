// Real playback: the player sends a tone into a PulseAudio null sink, the
// sink's monitor is recorded, and the recording must hold that tone, for as
// long as the image declares, and nothing of the tones around it.
// Skipped where no sound server can be started, except under CI=true, where
// that is a failure.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sound/ChildProcess.h"
#include "platform/sound/NullSinkServer.h"
#include "platform/sound/PlayerStress.h"
#include "platform/sound/QtSoundPlayer.h"
#include "platform/sound/TestWav.h"
#include "platform/sound/WavImageInfo.h"

namespace mv {
namespace {

using test::Bytes;

// The recording: the receiver's format, 16-bit mono at 38400 samples per
// second (76800 bytes a second), with three tones in a row.
constexpr uint32_t kRate = 38400;
constexpr double kBefore = 700, kTone = 1000, kAfter = 2500;  // Hz
constexpr double kBeforeSeconds = 0.6, kToneSeconds = 1.0, kAfterSeconds = 0.6;
// The tone's amplitude rises evenly through it, so the loudness heard at the
// edges of a burst tells which part of the tone was playing.
constexpr double kRampFrom = 0.2, kRampTo = 0.8;

// Where in the tone (seconds from its start) a stretch of `window` samples
// starting at `first` lies, from its peak loudness.
double ToneTimeAt(const std::vector<int16_t>& samples, size_t first, size_t window) {
  int peak = 0;
  for (size_t i = first; i < first + window && i < samples.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  return (peak / 32767.0 - kRampFrom) / (kRampTo - kRampFrom) * kToneSeconds;
}

// One stretch of sound in what the sink played.
struct Burst {
  double start = 0;    // seconds from the recording's start
  double seconds = 0;  // first to last loud sample
  double frequency = 0;
  double tone_from = 0, tone_to = 0;  // the part of the tone heard, seconds
  std::vector<int16_t> samples;
};

// Power of one frequency in the samples (Goertzel).
double PowerAt(const std::vector<int16_t>& samples, double frequency, double rate) {
  const double w = 2 * std::numbers::pi * frequency / rate;
  const double c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (int16_t x : samples) {
    const double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// Splits the samples into stretches louder than a tenth of full scale,
// joined across quiet gaps shorter than 50 ms.
std::vector<Burst> FindBursts(const std::vector<int16_t>& samples, double rate) {
  constexpr int kLoud = 3277;
  const size_t max_gap = static_cast<size_t>(0.05 * rate);
  std::vector<Burst> bursts;
  size_t first = 0, last = 0;
  bool open = false;
  auto close = [&] {
    Burst b;
    b.start = first / rate;
    b.seconds = (last - first + 1) / rate;
    b.samples.assign(samples.begin() + static_cast<std::ptrdiff_t>(first),
                     samples.begin() + static_cast<std::ptrdiff_t>(last + 1));
    int crossings = 0;
    for (size_t i = 1; i < b.samples.size(); ++i) crossings += (b.samples[i - 1] < 0) != (b.samples[i] < 0);
    b.frequency = crossings / 2.0 / b.seconds;
    // Two periods of the tone at each edge.
    const size_t window = static_cast<size_t>(2 * rate / kTone);
    b.tone_from = ToneTimeAt(samples, first, window);
    b.tone_to = ToneTimeAt(samples, last + 1 - std::min(window, last + 1), window);
    bursts.push_back(std::move(b));
  };
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(static_cast<int>(samples[i])) <= kLoud) continue;
    if (open && i - last > max_gap) close(), open = false;
    if (!open) first = i, open = true;
    last = i;
  }
  if (open) close();
  return bursts;
}

std::vector<int16_t> ReadMonoWav(const std::string& path, uint32_t* rate) {
  const std::string file = test::ReadTextFile(path);
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  const auto info = ReadWavImageInfo(bytes, file.size());
  std::vector<int16_t> samples;
  if (!info || info->Channels != 1 || info->BitsPerSample != 16) return samples;
  *rate = info->SampleRate;
  samples.resize(info->DataSize / 2);
  std::memcpy(samples.data(), bytes + info->DataOffset, samples.size() * 2);
  return samples;
}

bool CiRequiresSound() {
  const char* ci = getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

class SoundPlaybackTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    server_ = new test::NullSinkServer;
    started_ = server_->Start(&why_);
  }
  static void TearDownTestSuite() {
    server_->Stop(keep_files_);
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (started_) return;
    if (CiRequiresSound()) FAIL() << "no sound server (CI=true): " << why_;
    GTEST_SKIP() << "no sound server: " << why_;
  }
  void TearDown() override {
    // A failed run keeps its recording and logs to look at; so does any run
    // with MV_KEEP_SOUND_FILES set.
    if (HasFailure() || getenv("MV_KEEP_SOUND_FILES") != nullptr) {
      keep_files_ = true;
      std::cout << "files kept in " << server_->Folder() << "\n";
    }
  }

  static test::NullSinkServer* server_;
  static bool started_;
  static bool keep_files_;
  static std::string why_;
};

test::NullSinkServer* SoundPlaybackTest::server_ = nullptr;
bool SoundPlaybackTest::started_ = false;
bool SoundPlaybackTest::keep_files_ = false;
std::string SoundPlaybackTest::why_;

TEST_F(SoundPlaybackTest, PlaysTheDeclaredToneAndStopsAtOnce) {
  // The recording, and an image cut from it the way the windows cut a log:
  // the recording's header up to "data", the declared size, then the bytes
  // from the tone's start. The image goes on into the next tone beyond the
  // declared size; only the declared bytes may be heard.
  Bytes samples = test::Tone16(kRate, kBefore, kBeforeSeconds, 0.5);
  const Bytes tone = test::Tone16(kRate, kTone, kToneSeconds, kRampFrom, kRampTo);
  const Bytes after = test::Tone16(kRate, kAfter, kAfterSeconds, 0.5);
  const size_t tone_start = 44 + samples.size();
  samples.insert(samples.end(), tone.begin(), tone.end());
  samples.insert(samples.end(), after.begin(), after.end());
  const Bytes recording = test::PcmWav(1, kRate, 16, samples);
  Bytes image(recording.begin(), recording.begin() + 36);
  image.insert(image.end(), {'d', 'a', 't', 'a'});
  test::PutLe32(image, static_cast<uint32_t>(tone.size()));
  image.insert(image.end(), recording.begin() + static_cast<std::ptrdiff_t>(tone_start), recording.end());

  // Attach the recorder first: an idle null sink renders in 2-second blocks
  // and would start the sound late.
  const std::string heard_path = server_->Folder() + "/heard.wav";
  test::ChildProcess recorder;
  ASSERT_TRUE(recorder.Start({"parecord", "-d", std::string(test::NullSinkServer::kSinkName) + ".monitor",
                              "--latency-msec=10", "--channels=1",
                              "--rate=" + std::to_string(test::NullSinkServer::kSinkRate), "--format=s16le",
                              "--file-format=wav", heard_path},
                             server_->Folder() + "/parecord.log"));
  test::PumpEvents(2200);
  ASSERT_TRUE(recorder.Running()) << test::ReadTextFile(server_->Folder() + "/parecord.log");

  {
    QtSoundPlayer player;
    // Whole: the player is left alone past the tone's end (it must stop
    // feeding by itself), then stopped as the windows' end timer would.
    player.Play(image.data(), image.size());
    test::PumpEvents(1400);
    player.Stop();
    test::PumpEvents(400);
    // Cut short: Stop must silence it at once.
    player.Play(image.data(), image.size());
    test::PumpEvents(400);
    player.Stop();
    test::PumpEvents(300);
  }
  recorder.Stop(SIGINT, 5000);

  uint32_t rate = 0;
  const std::vector<int16_t> heard = ReadMonoWav(heard_path, &rate);
  ASSERT_FALSE(heard.empty()) << "nothing recorded in " << heard_path;
  const std::vector<Burst> bursts = FindBursts(heard, rate);
  for (const Burst& b : bursts) {
    std::cout << "heard: at " << b.start << " s, " << b.seconds << " s of " << b.frequency
              << " Hz, the tone from " << b.tone_from << " s to " << b.tone_to << " s\n";
  }
  std::string sox_log = server_->Folder() + "/sox.log";
  if (test::RunCommand({"sox", heard_path, "-n", "stat"}, sox_log, 10000) == 0) {
    std::cout << "sox stat of the whole recording:\n" << test::ReadTextFile(sox_log);
  }
  ASSERT_EQ(bursts.size(), 2u) << "expected the whole tone, then the cut one";

  for (const Burst& b : bursts) {
    EXPECT_NEAR(b.frequency, kTone, 10);
    const double tone_power = PowerAt(b.samples, kTone, rate);
    EXPECT_LT(PowerAt(b.samples, kBefore, rate), tone_power * 0.01);
    EXPECT_LT(PowerAt(b.samples, kAfter, rate), tone_power * 0.01);
  }
  // A stream that joins a running null sink loses its first few milliseconds
  // on the sink's monitor (the sink re-renders what it had queued, the
  // monitor does not): up to about 12 ms were measured. The end is exact.
  for (const Burst& b : bursts) EXPECT_LT(b.tone_from, 0.025);
  EXPECT_NEAR(bursts[0].tone_to, kToneSeconds, 0.005) << "the declared bytes, all of them and no more";
  EXPECT_NEAR(bursts[0].seconds, kToneSeconds, 0.03);
  // 400 ms between Play and Stop, less the output's start-up (20 to 30 ms).
  EXPECT_GT(bursts[1].tone_to, 0.30);
  EXPECT_LT(bursts[1].tone_to, 0.43);
  EXPECT_NEAR(bursts[1].seconds, bursts[1].tone_to - bursts[1].tone_from, 0.01);
}

// The same churn as the unit test, with an output that really pulls from the
// images (the address sanitizer build makes this meaningful).
TEST_F(SoundPlaybackTest, PlayStopSwitchWithAServer) {
  test::RunPlayStopStress(60);
  SUCCEED();
}

}  // namespace
}  // namespace mv
