// What a newly opened recording shows: nothing left over from the one
// before, and a file cut short said to be so.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "WindowFixture.h"
#include "app/qt/RecordWindow.h"
#include "output/PartWav.h"
#include "platform/qt/TextGrid.h"
#include "recgen/DemoRecording.h"
#include "support/QtTexts.h"
#include "timeline/qt/TimelineStrip.h"

using namespace mv;
using namespace mv::testing;

TEST(NewRecording, StartsAtItsFirstRowInBothWindows) {
  WindowFixture f;
  const QString a = f.Write("a.wav", ModesRecording(6));
  const QString b = f.Write("b.wav", ModesRecording(5));
  f.Open(a);
  RecordWindow& raw = f.form->Records();
  f.C().LogGrid->SetSelection(4, 4);
  raw.RecordGrid->SetSelection(5, 9);
  raw.OnPlaySelection();
  ASSERT_FALSE(raw.PlayStatusLabel->text().isEmpty());
  f.Open(b);
  EXPECT_EQ(f.C().LogGrid->SelectionTop(), 1);
  EXPECT_EQ(raw.RecordGrid->SelectionTop(), 1);
  EXPECT_EQ(raw.RecordGrid->SelectionBottom(), 1);
  EXPECT_EQ(raw.PlaySelectionButton->text(), "Play the selection");
  EXPECT_TRUE(raw.PlayStatusLabel->text().isEmpty());  // nothing of a.wav's sound
}

TEST(NewRecording, ACutRecordingSaysHowMuchIsMissingOnce) {
  WindowFixture f;
  DemoOptions demo;
  demo.Minutes = 1;
  std::vector<uint8_t> bytes = BuildDemoRecording(demo);
  const int64_t whole = static_cast<int64_t>(bytes.size());
  bytes.resize(100000);
  f.Open(f.Write("cut.wav", bytes));
  ASSERT_EQ(f.messages.All().size(), 1u);
  const QString text = Q(f.messages.All()[0].text);
  const QString informative = Q(f.messages.All()[0].informative);
  EXPECT_TRUE(text.startsWith("The recording is cut short")) << text.toStdString();
  EXPECT_TRUE(informative.contains(QStringLiteral("%L1 bytes are missing").arg(whole - 100000)))
      << informative.toStdString();
  EXPECT_TRUE(informative.contains("00:00:01.302")) << informative.toStdString();
  EXPECT_EQ(f.S().MissingAudioBytes(), whole - 100000);

  // The strip spans the declared length and marks where the audio ends.
  TimelineStrip& strip = *f.C().Timeline;
  ASSERT_TRUE(strip.Scene().AudioEndX.has_value());
  EXPECT_GT(*strip.Scene().AudioEndX, 0);
  EXPECT_LT(*strip.Scene().AudioEndX, strip.width() / 10);

  // Playing the last log, which runs past the end, plays what exists.
  f.C().LogGrid->SetSelection(f.S().ShownLogCount(), f.S().ShownLogCount());
  f.form->PlayStart();
  EXPECT_LE(f.S().PartWavStream().size(), bytes.size());

  // A whole recording says nothing.
  f.messages.Clear();
  f.Open(f.Write("whole.wav", ModesRecording(2)));
  EXPECT_TRUE(f.messages.All().empty());
  EXPECT_FALSE(f.C().Timeline->Scene().AudioEndX.has_value());
}
