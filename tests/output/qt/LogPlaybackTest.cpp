// A log played through the main window and the real sound player into a
// private PulseAudio null sink, its monitor recorded back: what is heard must
// be that log's audio, for the log's length, and nothing of the audio around
// it. Skipped where no sound server can be started, except under CI=true,
// where that is a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "RealPlayerForm.h"
#include "app/qt/ClickLabel.h"
#include "platform/sound/EventPump.h"
#include "platform/sound/NullSinkTest.h"
#include "recgen/RecordingBuilder.h"

namespace mv {
namespace {

using namespace mv::testing;

constexpr double kLeadHz = 400, kLeadSeconds = 0.5;  // the recording's opening stretch
constexpr double kBetweenHz = 2500;                  // between and after the receptions
constexpr double kTotalSeconds = 4.8;

struct Reception {
  double start, seconds, hz;
  int64_t freq;
};
// Three receptions, each with its own tone; the middle one is played.
constexpr Reception kReceptions[] = {
    {0.5, 0.8, 700, 145000000},
    {1.8, 1.2, 1000, 145012500},
    {3.5, 0.8, 1400, 145025000},
};
constexpr int kPlayed = 1;

int64_t At(double seconds) { return std::llround(seconds * kDefaultSampleRate); }

std::vector<uint8_t> ToneRecording(RecordingBuilder& b) {
  b.SetSampleCount(At(kTotalSeconds));
  b.AddAudioTone(0, At(kTotalSeconds), kBetweenHz, 8000);
  b.AddAudioTone(0, At(kLeadSeconds), kLeadHz, 8000);
  for (const Reception& r : kReceptions) {
    ReceptionOptions o;
    o.StartSample = At(r.start);
    o.LengthSamples = At(r.seconds);
    o.Fields.Freq = r.freq;
    o.ToneHz = r.hz;
    b.PlaceReception(o);
  }
  return b.Build();
}

class LogPlaybackTest : public test::NullSinkTest {};

TEST_F(LogPlaybackTest, PlayButtonSoundsTheSelectedLogAndTheLabelTheWholeRecording) {
  RealPlayerForm f;
  RecordingBuilder builder;
  f.Open(f.Write("tones.wav", ToneRecording(builder)));
  ASSERT_TRUE(f.messages.All().empty());
  ASSERT_EQ(f.S().LogCount(), 3);
  const Reception& played = kReceptions[kPlayed];
  const TLogInfo& log = f.S().LogInfo(kPlayed);
  ASSERT_EQ(log.StartPos, builder.BytePosition(At(played.start)));
  ASSERT_EQ(log.EndPos, builder.BytePosition(At(played.start + played.seconds)));
  int row = 0;
  for (int r = 1; r <= f.S().ShownLogCount(); ++r)
    if (f.S().LogAtRow(r) == kPlayed) row = r;
  ASSERT_GT(row, 0);
  const double logSeconds = static_cast<double>(log.EndPos - log.StartPos) / 76800;

  const test::HeardSound heard = Hear("log.wav", [&] {
    // The whole recording from the file-name label, stopped as the STOP
    // button or the end timer stops a sound.
    RealPlayerForm::Click(f.C().FileNameLabel);
    test::PumpEvents(300);
    f.form->PlayStop();
    test::PumpEvents(400);
    // The log, from its row and the PLAY button, until the end timer stops it.
    f.SelectLogRow(row);
    EXPECT_EQ(f.C().LogGrid->SelectionTop(), row);
    RealPlayerForm::Click(f.C().PlayButton);
    EXPECT_TRUE(f.Playing());
    EXPECT_TRUE(test::PumpUntil([&] { return !f.Playing(); }, 5000))
        << "the end timer never stopped it";
  });
  ASSERT_EQ(heard.bursts.size(), 2u) << "expected the start of the recording, then the log";

  const test::Burst& whole = heard.bursts[0];
  EXPECT_NEAR(whole.frequency, kLeadHz, 10);
  // 300 ms from the click to the stop, less the output's start-up; the
  // opening stretch lasts 0.5 s, and what follows it must not be heard.
  EXPECT_GT(whole.seconds, 0.15);
  EXPECT_LT(whole.seconds, 0.45);
  for (double other : {kBetweenHz, kReceptions[0].hz})
    EXPECT_LT(heard.RelativePower(whole, other, kLeadHz), 0.01) << other << " Hz";

  const test::Burst& logHeard = heard.bursts[1];
  std::cout << "the log: " << logSeconds << " s of " << played.hz << " Hz; heard "
            << logHeard.seconds << " s of " << logHeard.frequency << " Hz\n";
  EXPECT_NEAR(logHeard.frequency, played.hz, 10);
  for (double other :
       {kLeadHz, kBetweenHz, kReceptions[kPlayed - 1].hz, kReceptions[kPlayed + 1].hz}) {
    const double part = heard.RelativePower(logHeard, other, played.hz);
    std::cout << "  " << other << " Hz at " << part << " of the log's tone power\n";
    EXPECT_LT(part, 0.01) << other << " Hz";
  }
  // The end timer runs from the click, while the output starts some 25 ms
  // later and the monitor misses a stream's first milliseconds: the heard
  // sound falls short of the log by those, and never runs past it.
  EXPECT_LT(logHeard.seconds, logSeconds + 0.005);
  EXPECT_GT(logHeard.seconds, logSeconds - 0.1);
}

}  // namespace
}  // namespace mv
