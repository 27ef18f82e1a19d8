// What users of audio editors reach for: a play position, pause and
// resume, jumps, speed and volume, timeline keys, the sound and the labels
// of the logs as files, and the record window following along.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include "WindowFixture.h"
#include "app/qt/MainNavigation.h"
#include "app/qt/MainPlayback.h"
#include "app/qt/MainTimeline.h"
#include "app/qt/RecordFinder.h"
#include "app/qt/RecordWindow.h"
#include "output/PartWav.h"
#include "output/qt/Playback.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/TextGrid.h"
#include "rawview/qt/BeaconPanel.h"
#include "support/QtTexts.h"
#include "timeline/qt/TimelineStrip.h"

using namespace mv;
using namespace mv::testing;

namespace {

// The recording plays at 38400 samples a second with two bytes each, so one second is 76800 bytes;
// positions in these tests are byte offsets, which is why a sample index is doubled to get a byte
// position and a byte distance is halved to get samples.
constexpr int64_t kSecond = 76800;  // bytes of sound

// A file that cannot be opened reads as an empty array instead of failing the test, so the later
// comparisons see it as empty.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads four bytes at `at` as a little-endian unsigned value with no bounds check, so `at + 3`
// must lie inside `b`; for example bytes 00 96 00 00 give 0x9600 = 38400.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

// Byte offset at which the open recording's samples begin, the lower bound for every play
// position.
int64_t DataStart(WindowFixture& f) { return f.S().Envelope().DataStart(); }

}  // namespace

TEST(AudioEditor, AClickSetsThePlayPositionSpacePausesAndResumes) {
  WindowFixture f;
  f.form->show();
  f.Open(f.Write("a.wav", ModesRecording(3)));
  TimelineStrip& strip = *f.C().Timeline;
  MainPlayback& sound = f.form->Sound();
  // Beside the bars: between the first two logs, 4.5 s in.
  const int x = static_cast<int>(strip.View().XOf(4.5 * 38400));
  // A negative log index means no log's bar is under x, so the click below only sets the play
  // position instead of picking a log.
  ASSERT_LT(strip.LogAt(x), 0);
  QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
  ASSERT_TRUE(sound.Position().has_value());
  // Kept as the base from which the pause and resume offsets are measured.
  const int64_t at = *sound.Position();
  EXPECT_TRUE(strip.Position().has_value());
  EXPECT_TRUE(f.C().TimeLabel->text().startsWith("Position "));

  // Space plays from there to the end.
  QTest::keyClick(&strip, Qt::Key_Space);
  ASSERT_TRUE(f.player.IsPlaying());
  EXPECT_EQ(sound.PlayingFrom(), at);
  EXPECT_EQ(f.C().PlayButton->text(), "STOP");
  // A second in, Space pauses there.
  f.player.SetPlayedMicroseconds(500000);
  sound.ShowTime();
  EXPECT_TRUE(f.C().TimeLabel->text().startsWith("Playing"))
      << f.C().TimeLabel->text().toStdString();
  QTest::keyClick(&strip, Qt::Key_Space);
  EXPECT_FALSE(f.player.IsPlaying());
  ASSERT_TRUE(sound.PausedAt().has_value());
  EXPECT_EQ(*sound.PausedAt(), at + kSecond / 2);
  EXPECT_TRUE(f.C().TimeLabel->text().startsWith("Paused at"));
  // Space again resumes where it paused.
  QTest::keyClick(&strip, Qt::Key_Space);
  EXPECT_TRUE(f.player.IsPlaying());
  EXPECT_EQ(sound.PlayingFrom(), at + kSecond / 2);
  // Esc stops and forgets the pause.
  f.player.SetPlayedMicroseconds(0);
  QTest::keyClick(&strip, Qt::Key_Space);
  ASSERT_TRUE(sound.PausedAt().has_value());
  f.form->OnEscape();
  EXPECT_FALSE(sound.PausedAt().has_value());
  EXPECT_FALSE(f.player.IsPlaying());
}

TEST(AudioEditor, JumpsMoveThePositionThePauseAndTheSound) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(3)));
  MainPlayback& sound = f.form->Sound();
  const int64_t start = DataStart(f);
  // Two seconds in; Jump(5) then moves it to 2 + 5 = 7 seconds.
  sound.SetPosition(start + 2 * kSecond);
  sound.Jump(5);
  EXPECT_EQ(*sound.Position(), start + 7 * kSecond);
  // From 7 seconds, -10 would reach -3 seconds, so the position is held at the start of the audio.
  sound.Jump(-10);
  EXPECT_EQ(*sound.Position(), start);  // never before the audio
  sound.Jump(1000);
  // The end is the start plus two bytes per sample of the whole recording.
  EXPECT_EQ(*sound.Position(), start + 2 * f.S().Envelope().SampleCount());  // nor after it
  // While it plays, the sound itself jumps.
  sound.SetPosition(start + 2 * kSecond);
  // Starts playing from 2 seconds; after 1 second played, Jump(5) restarts the sound at 2 + 1 + 5
  // = 8 seconds.
  sound.TogglePause();
  f.player.SetPlayedMicroseconds(1000000);
  sound.Jump(5);
  EXPECT_TRUE(f.player.IsPlaying());
  EXPECT_EQ(sound.PlayingFrom(), start + 8 * kSecond);
}

TEST(AudioEditor, SpeedRaisesTheRateAndVolumeReachesThePlayer) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(3)));
  f.C().VolumeSlider->setValue(40);
  // The slider's 0 to 100 maps to the player's 0.0 to 1.0, so 40 gives 0.4.
  EXPECT_DOUBLE_EQ(f.player.Volume(), 0.4);

  const struct {
    int index;
    uint32_t rate;
  } speeds[] = {{0, 38400}, {1, 57600}, {2, 76800}};
  for (const auto& s : speeds) {
    SCOPED_TRACE(s.rate);
    f.C().SpeedBox->setCurrentIndex(s.index);
    // Each pass plays the same log row, so only the rate differs between passes.
    f.C().LogGrid->SetSelection(1, 1);
    f.form->PlayStart();
    ASSERT_TRUE(f.player.IsPlaying());
    const std::vector<uint8_t>& image = f.player.LastImage();
    // In the standard 44-byte WAV header, offset 24 holds the sample rate and 28 the byte rate,
    // twice the rate at two bytes per sample; offset 40 holds the data size.
    EXPECT_EQ(Le32(image, 24), s.rate);
    EXPECT_EQ(Le32(image, 28), 2 * s.rate);
    // The samples are the log's, whatever the speed.
    EXPECT_EQ(image.size(), f.S().PartWavStream().size());
    // The end comes sooner, and the playhead runs faster.
    const int64_t n = Le32(image, 40);
    // The end timer shrinks by 38400 / rate, e.g. to half the playing time at 76800, within one
    // millisecond.
    EXPECT_NEAR(f.form->Play().EndTimer.interval(), PlayMilliseconds(n) * 38400.0 / s.rate, 1);
    f.player.SetPlayedMicroseconds(1000000);
    f.form->Timeline().UpdatePlayhead();
    // The clip's first sample index, relative to the audio start; after one second at 57600 the
    // playhead should be first + 57600.
    const int64_t first = (f.S().PartWavStart() - DataStart(f)) / 2;
    EXPECT_EQ(*f.C().Timeline->Playhead(), first + s.rate);
  }
}

TEST(AudioEditor, TimelineKeysZoomMoveAndGoToBeaconsAndLogs) {
  WindowFixture f;
  f.form->show();
  f.Open(f.Write("b.wav", BeaconsRecording()));
  TimelineStrip& strip = *f.C().Timeline;
  f.form->OnTimelineKey();
  const auto key = [&strip](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(&strip, static_cast<Qt::Key>(k), m);
  };
  key(Qt::Key_Plus);
  EXPECT_TRUE(strip.View().Zoomed());
  EXPECT_TRUE(strip.ScrollBar()->isVisible());
  key(Qt::Key_End);
  // After End, the view's last sample meets the recording's last, within one sample.
  EXPECT_NEAR(strip.View().First() + strip.View().Span(),
              static_cast<double>(strip.View().TotalSamples()), 1);
  key(Qt::Key_Home);
  EXPECT_EQ(strip.View().First(), 0);
  // The scroll bar moves the view.
  strip.ScrollBar()->setValue(strip.ScrollBar()->maximum());
  EXPECT_GT(strip.View().First(), 0);
  key(Qt::Key_0);
  EXPECT_FALSE(strip.View().Zoomed());
  EXPECT_FALSE(strip.ScrollBar()->isVisible());

  // B: the beacons in turn, the record window selecting each; Shift+B back.
  std::vector<int> beacons;
  // Beacons are the raw records of type D4; the recording is expected to hold exactly two.
  for (int i = 0; i < f.S().RawCount(); ++i)
    if (f.S().RawData(i).DataType == kHuzuiTypeD4) beacons.push_back(i);
  ASSERT_EQ(beacons.size(), 2u);
  TextGrid& records = *f.form->Records().RecordGrid;
  // Three presses over two beacons: the third stays on the last one rather than wrapping. Record
  // grid rows are the raw index plus one.
  for (const int b : {beacons[0], beacons[1], beacons[1]}) {
    key(Qt::Key_B);
    EXPECT_EQ(*f.form->Sound().Position(), f.S().RawData(b).Position);
    EXPECT_EQ(records.SelectionTop(), b + 1);
  }
  key(Qt::Key_B, Qt::ShiftModifier);
  EXPECT_EQ(records.SelectionTop(), beacons[0] + 1);

  // N: the next log, selected, the position at its start.
  f.C().LogGrid->SetSelection(1, 1);
  key(Qt::Key_N);
  EXPECT_EQ(f.C().LogGrid->SelectionTop(), 2);
  EXPECT_EQ(*f.form->Sound().Position(), f.S().LogInfo(f.S().LogAtRow(2)).StartPos);
  key(Qt::Key_N, Qt::ShiftModifier);
  EXPECT_EQ(f.C().LogGrid->SelectionTop(), 1);

  // A double click on a beacon's tick opens its panel.
  const TimelineScene& scene = strip.Scene();
  // Takes the last beacon marker's x; -1 remains when no beacon tick is drawn.
  int tick = -1;
  for (const TimelineMarker& m : scene.Markers)
    if (m.Kind == MarkerKind::Beacon) tick = m.X;
  ASSERT_GE(tick, 0);
  QTest::mouseDClick(&strip, Qt::LeftButton, Qt::NoModifier,
                     QPoint(tick, scene.Bands.Markers.Top + 1));
  ASSERT_NE(f.form->Records().Beacon(), nullptr);
  EXPECT_TRUE(f.form->Records().Beacon()->isVisible());
}

TEST(AudioEditor, SaveAudioWritesWhatClipWritesAndLabelsWhatLabelsWrites) {
  WindowFixture f;
  const QString rec = f.Write("a.wav", ModesRecording(4));
  f.Open(rec);
  f.C().LogGrid->SetSelection(2, 2);
  const QString clip = f.dir.filePath("mine.wav");
  // The fake dialog answers with this path, so the save runs without a dialog being shown.
  f.dialogs.QueueAnswer(PathFromQt(clip));
  f.C().SaveAudioButton->click();
  // The suggested name is the recording's base name with the selected row, here row 2.
  EXPECT_EQ(Q(f.dialogs.Calls().back().request.initialFileName), f.dir.filePath("a_log2.wav"));
  EXPECT_TRUE(f.C().StatusLabel->text().contains("mine.wav"))
      << f.C().StatusLabel->text().toStdString();
  const QString labels = f.dir.filePath("mine.txt");
  f.dialogs.QueueAnswer(PathFromQt(labels));
  f.C().LabelsButton->click();
  EXPECT_EQ(Q(f.dialogs.Calls().back().request.initialFileName), f.dir.filePath("a_labels.txt"));
  EXPECT_TRUE(f.messages.All().empty());

  QProcess scan;
  // The command-line scanner clips the same log and writes the labels; the program's files must
  // match its output byte for byte.
  scan.start(MV_SCAN_EXE, {"--clip", "2", f.dir.filePath("theirs.wav"), "--labels",
                           f.dir.filePath("theirs.txt"), rec});
  ASSERT_TRUE(scan.waitForFinished(30000));
  ASSERT_EQ(scan.exitCode(), 0);
  EXPECT_EQ(ReadAll(clip), ReadAll(f.dir.filePath("theirs.wav")));
  EXPECT_EQ(ReadAll(labels), ReadAll(f.dir.filePath("theirs.txt")));
  // One label line per log of the four-log recording.
  EXPECT_EQ(ReadAll(labels).count('\n'), 4);

  // Never over the open recording.
  f.dialogs.QueueAnswer(PathFromQt(rec));
  f.C().SaveAudioButton->click();
  // Choosing the open recording as the target leaves its bytes untouched and shows one message.
  EXPECT_EQ(ReadAll(rec).size(), static_cast<qsizetype>(ModesRecording(4).size()));
  ASSERT_EQ(f.messages.Texts().size(), 1u);
  EXPECT_TRUE(Q(f.messages.Texts())[0].contains("is the open recording"));
}

TEST(AudioEditor, TheRecordWindowFollowsTheLogAndFindsTexts) {
  WindowFixture f;
  f.Open(f.Write("b.wav", BeaconsRecording()));
  RecordWindow& raw = f.form->Records();
  // Rows out of order: each log selection must move the record grid to the raw record at that
  // log's start.
  for (const int row : {3, 1, 4}) {
    f.C().LogGrid->SetSelection(row, row);
    const int64_t start = f.S().LogInfo(f.S().LogAtRow(row)).StartPos;
    EXPECT_EQ(f.S().RawData(raw.RecordGrid->SelectionTop() - 1).Position, start) << row;
  }

  raw.show();
  raw.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&raw));
  raw.RecordGrid->setFocus();
  raw.RecordGrid->SetSelection(1, 1);
  QTest::keyClick(raw.RecordGrid, Qt::Key_F, Qt::ControlModifier);
  RecordFinder& find = raw.Finder();
  ASSERT_TRUE(find.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), find.FindEdit);
  QTest::keyClicks(find.FindEdit, "d4");
  std::vector<int> rows;
  // Return finds the next match from the current row; with two D4 records the third search comes
  // back to the first.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(find.FindEdit, Qt::Key_Return);
    rows.push_back(raw.RecordGrid->SelectionTop());
  }
  ASSERT_EQ(f.S().RawData(rows[0] - 1).DataType, kHuzuiTypeD4);
  EXPECT_EQ(f.S().RawData(rows[1] - 1).DataType, kHuzuiTypeD4);
  EXPECT_GT(rows[1], rows[0]);
  EXPECT_EQ(rows[2], rows[0]);  // round the end
  // Shift+Return searches backwards, so from the first match it wraps to the second.
  QTest::keyClick(find.FindEdit, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(raw.RecordGrid->SelectionTop(), rows[1]);
  find.FindEdit->setText("no such text");
  EXPECT_EQ(find.Find(1), 0);
  EXPECT_TRUE(find.ResultLabel->text().contains("no row"));
  // Esc hides only the finder, returning focus to the grid and leaving the record window open.
  QTest::keyClick(find.FindEdit, Qt::Key_Escape);
  EXPECT_FALSE(find.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), raw.RecordGrid);
  EXPECT_TRUE(raw.isVisible());
}
