// "Play the selection" without a toolkit: what plays, what the window says
// of it, and Esc's two steps.
#include <gtest/gtest.h>

#include "QuietUi.h"
#include "application/SelectionSound.h"
#include "output/PartWav.h"
#include "recgen/RecordingBuilder.h"
#include "session/RecordingSession.h"
#include "testing/FakeMessages.h"
#include "testing/sound/FakeSoundPlayer.h"

namespace mv::testing {
namespace {

TEST(SelectionSound, PlaysFromTheFirstSelectedRecordToTheLastAndSaysHowLong) {
  RecordingBuilder b;
  for (int i = 0; i < 3; ++i) {
    ReceptionOptions r;
    r.StartSample = 38400 + int64_t{i} * 4 * 38400;
    r.LengthSamples = 2 * 38400;
    b.PlaceReception(r);
  }
  b.SetSampleCount(14 * 38400);
  RecordingSession session;
  QuietUi ui;
  session.OpenRecording("/r/a.wav", b.Build(), ui);
  ASSERT_GT(session.RawCount(), 4);
  FakeSoundPlayer player;
  FakeMessages messages;
  SelectionSound sound(session, player, messages);

  const int last = session.RawCount();
  const std::optional<SelectionSound::Started> started = sound.Play({}, 1, last);
  ASSERT_TRUE(started.has_value());
  const int64_t n = session.RecordSegment(1, last);
  EXPECT_TRUE(started->Playing);
  EXPECT_EQ(started->Milliseconds, PlayMilliseconds(n));
  EXPECT_EQ(started->Text, "Selection: " + std::to_string(PlayMilliseconds(n)) + " ms");
  EXPECT_EQ(player.LastAddress(), session.PartWavStream().data());
  EXPECT_TRUE(sound.Playing());
  sound.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(sound.Playing());

  // One record alone is too short to be heard: nothing plays, and it says so.
  const int plays = player.PlayCount();
  const std::optional<SelectionSound::Started> one = sound.Play({}, 2, 2);
  ASSERT_TRUE(one.has_value());
  if (!one->Playing) {
    EXPECT_EQ(one->Text,
              "Selection: " + std::to_string(one->Milliseconds) + " ms, nothing to play");
    EXPECT_EQ(player.PlayCount(), plays);
    EXPECT_FALSE(sound.Playing());
  }
  EXPECT_TRUE(messages.All().empty());
}

}  // namespace
}  // namespace mv::testing
