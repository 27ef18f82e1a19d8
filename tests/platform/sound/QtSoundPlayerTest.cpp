#include "platform/sound/QtSoundPlayer.h"

#include <gtest/gtest.h>

#include "platform/sound/PlayerStress.h"

namespace mv {
namespace {

// Runs with whatever sound server the machine has, or none: with none the
// player plays nothing and must neither hang nor crash.
TEST(QtSoundPlayerTest, PlayStopSwitchAndFreeHundredsOfTimes) {
  test::RunPlayStopStress(400);
  SUCCEED();
}

TEST(QtSoundPlayerTest, StopWithoutSoundIsHarmless) {
  QtSoundPlayer player;
  player.Stop();
  player.Play(nullptr, 0);
  player.Stop();
}

}  // namespace
}  // namespace mv
