// Hundreds of rounds of PLAY, STOP, a double click on another row while a
// log plays, the record window's "Play the selection", and another recording
// opened while the whole recording plays, through the real main window and
// the real sound player. Every sound reads its image in place, so a player
// left reading a freed or rebuilt image is a fault the address sanitizer
// build reports. With a private null sink the output really pulls the images;
// without a sound server the program must still neither hang nor crash.
#include <gtest/gtest.h>

#include <iostream>

#include "RealPlayerForm.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/RecordWindow.h"
#include "output/qt/Playback.h"
#include "platform/sound/EventPump.h"
#include "platform/sound/NullSinkServer.h"
#include "recgen/RecordingBuilder.h"
#include "support/QtTexts.h"

namespace mv {
namespace {

using namespace mv::testing;

// Silent receptions (only the records' low bits move), each long enough to
// make a log: nothing audible leaks should the sound reach a real device.
// Lengths differ so that the images of the rows differ in size and are
// reallocated as they are rebuilt.
std::vector<uint8_t> SilentRecording(std::initializer_list<double> seconds) {
  RecordingBuilder b;
  int64_t at = kDefaultSampleRate / 4;
  int64_t freq = 145000000;
  for (double s : seconds) {
    ReceptionOptions r;
    r.StartSample = at;
    r.LengthSamples = static_cast<int64_t>(s * kDefaultSampleRate);
    r.Fields.Freq = freq;
    b.PlaceReception(r);
    at += r.LengthSamples + kDefaultSampleRate / 4;
    freq += 12500;
  }
  b.SetSampleCount(at);
  return b.Build();
}

TEST(PlaybackChurn, PlayStopSwitchAndReopenHundredsOfTimes) {
  // Started before the first sound: Qt's audio keeps the server it finds.
  test::NullSinkServer server;
  std::string why;
  if (server.Start(&why)) {
    std::cout << "sound goes to a private null sink\n";
  } else {
    std::cout << "no sound server, nothing is read from the images: " << why << "\n";
  }

  RealPlayerForm f;
  const QString recordings[] = {
      f.Write("four.wav", SilentRecording({0.6, 0.75, 0.65, 0.9})),
      f.Write("three.wav", SilentRecording({0.8, 0.6, 0.7})),
      f.Write("broken.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'}),
  };
  const int expectedLogs[] = {4, 3, 0};
  int opened = 0;
  f.Open(recordings[0]);
  ASSERT_EQ(f.S().LogCount(), 4);
  RealPlayerForm::Click(f.C().CountLabel);  // the record window
  RecordWindow& raw = f.form->Records();
  ASSERT_TRUE(raw.isVisible());

  // PLAY as a user presses it to start a log: a sound still running is
  // stopped first (the button says STOP until its end timer fires).
  auto play = [&] {
    if (f.Playing()) RealPlayerForm::Click(f.C().PlayButton);
    RealPlayerForm::Click(f.C().PlayButton);
  };

  constexpr int kRounds = 300;
  int invalid = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const int logs = f.S().LogCount();
    const int row = logs > 0 ? 1 + round % logs : 1;
    const int other = logs > 0 ? 1 + row % logs : 1;
    const int pump = (round % 3) * 10;  // 0, 10 or 20 ms for the output to pull samples
    switch (round % 5) {
      case 0:  // PLAY, then STOP
        f.SelectLogRow(row);
        play();
        EXPECT_EQ(f.Playing(), logs > 0);
        test::PumpEvents(pump);
        if (f.Playing()) RealPlayerForm::Click(f.C().PlayButton);
        EXPECT_FALSE(f.Playing());
        break;
      case 1:  // a double click on another row while a log plays
        f.SelectLogRow(row);
        play();
        test::PumpEvents(pump);
        f.DoubleClickLogRow(other);
        EXPECT_EQ(f.Playing(), logs > 0);
        if (logs > 0) {
          EXPECT_EQ(f.C().LogGrid->SelectionTop(), other);
        }
        test::PumpEvents(pump);
        break;
      case 2: {  // the record window's selection, the log above still playing
        const int records = f.S().RawCount();
        if (records >= 2) {
          const int top = 1 + round % (records - 1);
          RealPlayerForm::ClickRow(*raw.RecordGrid, top);
          RealPlayerForm::ClickRow(*raw.RecordGrid, std::min(records, top + 1 + round % 3), true);
        }
        RealPlayerForm::Click(raw.PlaySelectionButton);
        test::PumpEvents(pump);
        break;
      }
      case 3: {  // another recording opened while the whole recording plays
        RealPlayerForm::Click(f.C().FileNameLabel);
        test::PumpEvents(pump);
        opened = (opened + 1) % 3;
        f.Open(recordings[opened]);
        EXPECT_EQ(f.S().LogCount(), expectedLogs[opened]);
        invalid += opened == 2;
        test::PumpEvents(pump);
        break;
      }
      case 4:  // the whole recording, replaced by a log from PLAY; now and
               // then the end timer stops it
        RealPlayerForm::Click(f.C().FileNameLabel);
        test::PumpEvents(pump);
        f.SelectLogRow(row);
        play();
        EXPECT_EQ(f.Playing(), logs > 0);
        if (round % 50 == 4) {
          EXPECT_TRUE(test::PumpUntil([&] { return !f.Playing(); }, 3000));
        } else {
          test::PumpEvents(pump);
        }
        break;
    }
    QApplication::processEvents();
  }
  EXPECT_TRUE(test::PumpUntil([&] { return !f.Playing(); }, 3000));
  EXPECT_EQ(f.form->Play().Tag(), 0);
  EXPECT_TRUE(Q(f.messages.Errors()).isEmpty());
  EXPECT_EQ(Q(f.messages.Texts()), QStringList(invalid, "Invalid file."));
}

}  // namespace
}  // namespace mv
