// The main window and the record window driven in-process: layout at start,
// the open action, the filters, playback state and the file actions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "WindowFixture.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/MainTimeline.h"
#include "app/qt/RecordWindow.h"
#include "application/FileActions.h"
#include "output/qt/Playback.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/TextGrid.h"
#include "rawview/RawGridText.h"
#include "support/GridRows.h"
#include "support/QtTexts.h"
#include "timeline/TimelineColours.h"
#include "timeline/qt/TimelineStrip.h"
#include "view/LogGridText.h"

using namespace mv;
using namespace mv::testing;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(MainWindow, StartsWithTheDesignedLayout) {
  WindowFixture f;
  const MainControls& c = f.C();
  EXPECT_EQ(f.form->windowTitle(), "QUORVEL MOLTRAVESCO");
  EXPECT_EQ(f.form->size(), QSize(971, 644));
  struct Placed {
    QWidget* w;
    QRect rect;
  };
  const Placed placed[] = {
      // The grid gives the timeline strip and the gap above it.
      {c.LogGrid, {8, 48, 953, 351}},
      {c.Timeline, {8, 403, 953, 70}},
      {c.ModeGroup, {0, 480, 305, 161}},
      {c.FreqGroup, {320, 479, 217, 73}},
      {c.CodeGroup, {320, 559, 217, 82}},
      {c.OpenButton, {824, 488, 97, 41}},
      {c.TextWriteButton, {824, 535, 97, 41}},
      {c.ExitButton, {824, 582, 97, 41}},
      {c.RenameFileEdit, {536, 2, 308, 26}},
      {c.PlayButton, {850, 17, 113, 25}},
      {c.ProgressBar, {850, 5, 113, 12}},
      // Below the name edit, no longer over it.
      {c.SaveAsButton, {536, 28, 90, 18}},
      {c.RenameButton, {632, 28, 73, 18}},
      {c.ModeDMRCheckBox, {103, 567, 81, 19}},
      {c.ModeAllONButton, {216, 96, 81, 25}},
      // The top row below the MODE title; DCR/NXDN wide enough for its caption.
      {c.ModeAnalogueCheckBox, {16, 20, 81, 17}},
      {c.ModeAL47CheckBox, {103, 20, 81, 17}},
      {c.ModeDCRCheckBox, {16, 112, 93, 17}},
      {c.ModeP25CheckBox, {16, 39, 81, 17}},
  };
  for (const Placed& p : placed)
    EXPECT_EQ(p.w->geometry(), p.rect) << p.w->metaObject()->className();
  for (QCheckBox* box : c.ModeBoxes()) EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(c.FreqAllCheckBox->isChecked());
  EXPECT_FALSE(c.FreqEdit->isEnabled());
  EXPECT_FALSE(c.CodeEdit->isEnabled());
  EXPECT_FALSE(c.RenameButton->isHidden());
  EXPECT_FALSE(c.RenameFileEdit->isHidden());
  EXPECT_EQ(c.CountLabel->text(), "0 / 0 log(s)");
  // No phantom rows: the titles only, until a recording has logs.
  EXPECT_EQ(c.LogGrid->RowCount(), 1);
  EXPECT_EQ(c.LogGrid->Text(kLogColVarious, 0), "VARIOUS");
  EXPECT_FALSE(f.form->Records().isVisible());
  EXPECT_EQ(f.form->Records().windowTitle(), "List of embedded information");
  EXPECT_EQ(f.form->Records().WavSizeLabel->text(), "");  // nothing before a file is open
  EXPECT_EQ(f.form->Records().RecordGrid->RowCount(), 1);
  // The record window's buttons as wide as their captions in its font.
  EXPECT_EQ(f.form->Records().SaveButton->geometry(), QRect(313, 17, 160, 26));
  EXPECT_EQ(f.form->Records().PlaySelectionButton->geometry(), QRect(624, 16, 138, 25));

  // The grid grows with the window; the controls below keep their distance
  // to the bottom edge, the file buttons and the top band's right part to
  // the right edge.
  f.form->show();
  f.form->resize(1071, 744);
  QApplication::processEvents();
  EXPECT_EQ(c.LogGrid->geometry(), QRect(8, 48, 1053, 451));
  EXPECT_EQ(c.Timeline->geometry(), QRect(8, 503, 1053, 70));  // its height stays
  EXPECT_EQ(c.OpenButton->geometry(), QRect(924, 588, 97, 41));
  EXPECT_EQ(c.ModeGroup->geometry(), QRect(0, 580, 305, 161));
  EXPECT_EQ(c.ModeDMRCheckBox->geometry(), QRect(103, 667, 81, 19));
  EXPECT_EQ(c.PlayButton->geometry(), QRect(950, 17, 113, 25));
  EXPECT_EQ(c.RenameFileEdit->geometry(), QRect(636, 2, 308, 26));
  EXPECT_EQ(c.RenameButton->geometry(), QRect(732, 28, 73, 18));
}

TEST(MainWindow, OpenListsRecordsAndLogs) {
  WindowFixture f;
  const QString path = f.Write("REC0001_x.wav", ModesRecording());
  f.Open(path);
  EXPECT_TRUE(f.messages.All().empty());
  const RecordingSession& s = f.S();
  EXPECT_GT(s.RawCount(), 6);
  EXPECT_EQ(s.LogCount(), 6);
  EXPECT_EQ(f.C().CountLabel->text(), "6 / 6 log(s)");
  EXPECT_EQ(f.C().FileNameLabel->text(), path);
  EXPECT_EQ(f.C().RenameFileEdit->text(), "REC0001_20190102_030406_0145000kHz.wav");
  RecordWindow& raw = f.form->Records();
  EXPECT_EQ(raw.RecordGrid->RowCount(), s.RawCount() + 1);
  EXPECT_EQ(raw.RawCountLabel->text(), QString::number(s.RawCount()));
  EXPECT_EQ(raw.WavSizeLabel->text(),
            QString("%1").arg(QFile(path).size(), 8, 16, QChar('0')).toUpper());
  EXPECT_EQ(raw.RecordGrid->Text(kRawColHeader, 1), "--");
  EXPECT_EQ(f.C().LogGrid->Text(kLogColMode, 1), "NFM");
  EXPECT_EQ(f.C().LogGrid->Text(kLogColMode, 2), "D-STAR");

  f.C().CountLabel->Clicked();
  EXPECT_TRUE(raw.isVisible());
}

// "Open with" in a file manager starts the program with the recording's
// path: it opens without a dialog, and OPEN FILE then starts in its folder.
TEST(MainWindow, OpensTheRecordingNamedOnTheCommandLine) {
  WindowFixture f;
  const QString path = f.Write("a.wav", ModesRecording(3));
  f.form->OpenFile(path);
  EXPECT_TRUE(f.dialogs.Calls().empty());
  EXPECT_EQ(f.C().CountLabel->text(), "3 / 3 log(s)");
  EXPECT_TRUE(f.C().FileNameLabel->text().endsWith("a.wav"));

  f.dialogs.QueueAnswer(std::nullopt);
  f.form->OnOpen();
  ASSERT_EQ(f.dialogs.Calls().size(), 1u);
  EXPECT_EQ(Q(f.dialogs.Calls()[0].request.initialDirectory), QFileInfo(path).absolutePath());
}

TEST(MainWindow, CancelAndRefusalsAndUnreadableFiles) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(3)));
  const int records = f.S().RawCount();

  f.dialogs.QueueAnswer(std::nullopt);  // cancel: nothing changes
  f.form->OnOpen();
  EXPECT_EQ(f.S().RawCount(), records);
  EXPECT_EQ(f.C().CountLabel->text(), "3 / 3 log(s)");

  // A file that cannot be read leaves the open recording whole.
  f.Open(f.dir.filePath("missing.wav"));
  ASSERT_EQ(f.messages.Errors().size(), 1u);
  EXPECT_TRUE(Q(f.messages.Errors())[0].contains("missing.wav"));
  EXPECT_EQ(f.S().RawCount(), records);
  EXPECT_TRUE(f.C().FileNameLabel->text().endsWith("a.wav"));

  // Not a recording: "Invalid file.", no logs, no name, no records listed.
  f.Open(f.Write("b.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'}));
  EXPECT_EQ(Q(f.messages.Texts()), QStringList{"Invalid file."});
  EXPECT_EQ(f.C().CountLabel->text(), "0 / 0 log(s)");
  EXPECT_EQ(f.C().RenameFileEdit->text(), "");
  EXPECT_EQ(f.C().LogGrid->RowCount(), 1);
  EXPECT_EQ(f.form->Records().RecordGrid->RowCount(), 1);
  EXPECT_TRUE(f.C().FileNameLabel->text().endsWith("b.wav"));
}

TEST(MainWindow, SecondShorterRecordingReplacesTheFirst) {
  WindowFixture f;
  f.Open(f.Write("long.wav", ModesRecording(6)));
  f.Open(f.Write("short.wav", ModesRecording(2)));
  EXPECT_EQ(f.S().LogCount(), 2);
  EXPECT_EQ(f.C().LogGrid->RowCount(), 3);
  EXPECT_EQ(f.form->Records().RecordGrid->RowCount(), f.S().RawCount() + 1);
  EXPECT_EQ(f.form->Records().RawCountLabel->text(), QString::number(f.S().RawCount()));
}

TEST(Filters, BoxesAndTextsNarrowTheGrid) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(6)));
  const MainControls& c = f.C();
  const RecordingSession& g = f.S();

  c.ModeAnalogueCheckBox->click();  // NFM and AM logs hidden
  EXPECT_EQ(c.CountLabel->text(), "4 / 6 log(s)");
  EXPECT_EQ(g.LogAtRow(1), 1);  // the D-STAR log
  // Only the shown logs are rows: nothing to scroll into below them.
  EXPECT_EQ(c.LogGrid->RowCount(), 5);
  EXPECT_EQ(g.LogAtRow(5), -1);

  c.ModeAllOFFButton->click();
  EXPECT_EQ(c.CountLabel->text(), "0 / 6 log(s)");
  c.ModeAllONButton->click();
  EXPECT_EQ(c.CountLabel->text(), "6 / 6 log(s)");

  c.FreqAllCheckBox->click();
  EXPECT_TRUE(c.FreqEdit->isEnabled());
  EXPECT_EQ(c.CountLabel->text(), "6 / 6 log(s)");  // empty text hides nothing
  c.FreqEdit->setText("145.0125");
  EXPECT_EQ(c.CountLabel->text(), "1 / 6 log(s)");
  EXPECT_EQ(g.LogAtRow(1), 1);
  c.FreqAllCheckBox->click();  // ALL again: text kept, ignored
  EXPECT_FALSE(c.FreqEdit->isEnabled());
  EXPECT_EQ(c.FreqEdit->text(), "145.0125");
  EXPECT_EQ(c.CountLabel->text(), "6 / 6 log(s)");

  c.CodeAllCheckBox->click();
  c.CodeEdit->setText("NFM");  // searched in the text the MODE cell took it from
  EXPECT_EQ(c.CountLabel->text(), "1 / 6 log(s)");
  // A character no log can hold matches nothing, not the "???" of the
  // TETRA placeholders its Latin-1 stand-in would.
  c.CodeEdit->setText(QStringLiteral("\u3042"));
  EXPECT_EQ(c.CountLabel->text(), "0 / 6 log(s)");
  c.CodeEdit->setText("?");
  EXPECT_EQ(c.CountLabel->text(), "1 / 6 log(s)");
}

TEST(Playback, PlayStopAndDoubleClick) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(3)));
  const MainControls& c = f.C();
  Playback& play = f.form->Play();

  c.LogGrid->SetSelection(2, 2);
  c.PlayButton->click();
  EXPECT_EQ(play.Tag(), 1);
  EXPECT_EQ(c.PlayButton->text(), "STOP");
  EXPECT_TRUE(f.player.IsPlaying());
  const TLogInfo& log = f.S().LogInfo(1);
  const int64_t n = log.EndPos - log.StartPos - 2;
  EXPECT_EQ(play.EndTimer.interval(), n * 10 / 768);
  EXPECT_TRUE(play.EndTimer.isActive());
  EXPECT_EQ(c.ProgressBar->maximum(), n * 10 / 768 / 200 - 1);
  EXPECT_EQ(c.ProgressBar->value(), 1);
  EXPECT_EQ(f.player.LastAddress(), f.S().PartWavStream().data());
  EXPECT_EQ(f.player.LastImage().size(), static_cast<size_t>(44 + n + 2));

  c.PlayButton->click();  // STOP
  EXPECT_EQ(play.Tag(), 0);
  EXPECT_EQ(c.PlayButton->text(), "PLAY");
  EXPECT_FALSE(f.player.IsPlaying());
  EXPECT_FALSE(play.EndTimer.isActive());
  EXPECT_EQ(c.ProgressBar->value(), 0);

  c.LogGrid->SetSelection(1, 1);
  f.form->OnLogActivated();
  c.LogGrid->SetSelection(3, 3);
  const int playsBefore = f.player.PlayCount();
  f.form->OnLogActivated();  // another row replaces the sound at once
  EXPECT_EQ(f.player.PlayCount(), playsBefore + 1);
  EXPECT_EQ(c.PlayButton->text(), "STOP");

  // The end timer stops it.
  play.OnEndTimer();
  EXPECT_EQ(c.PlayButton->text(), "PLAY");
  EXPECT_FALSE(f.player.IsPlaying());
}

TEST(Playback, SelectionOutsideTheShownRowsOnlyStopsTheSound) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(3)));
  const MainControls& c = f.C();
  c.LogGrid->SetSelection(3, 3);
  f.form->PlayStart();
  ASSERT_TRUE(f.player.IsPlaying());
  c.ModeAllOFFButton->click();  // no log shown: no row to play
  f.form->PlayStart();
  EXPECT_FALSE(f.player.IsPlaying());
  EXPECT_EQ(c.PlayButton->text(), "STOP");  // the state waits for its timer
  c.ModeAnalogueCheckBox->click();          // only the analogue log shows
  c.LogGrid->SetSelection(3, 3);            // no row 3 now: the selection stays on a shown log
  EXPECT_EQ(c.LogGrid->SelectionTop(), 1);
}

TEST(Playback, NothingWithoutLogsAndWholeRecordingFromTheLabel) {
  WindowFixture f;
  f.form->PlayStart();
  EXPECT_EQ(f.player.PlayCount(), 0);
  EXPECT_EQ(f.player.StopCount(), 0);
  f.Open(f.Write("a.wav", ModesRecording(1)));
  f.C().FileNameLabel->Clicked();
  EXPECT_EQ(f.player.LastAddress(), f.S().WavStream().data());
  EXPECT_EQ(f.player.LastSize(), f.S().WavStream().size());
  EXPECT_EQ(f.C().PlayButton->text(), "STOP");  // and STOP stops it
}

TEST(RecordWindow, PlaysTheSelectionAndShowsItsLength) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(2)));
  RecordWindow& raw = f.form->Records();
  raw.RecordGrid->SetSelection(1, 3);
  raw.OnPlaySelection();
  const int64_t n = f.S().RawData(2).Position - f.S().RawData(0).Position - 2;
  // The length beside the button; its caption stays.
  EXPECT_EQ(raw.PlayStatusLabel->text(), QStringLiteral("Selection: %1 ms").arg(n * 10 / 768));
  EXPECT_EQ(raw.PlaySelectionButton->text(), "Play the selection");
  EXPECT_TRUE(f.player.IsPlaying());

  raw.RecordGrid->SetSelection(2, 2);  // one row: nothing to play
  raw.OnPlaySelection();
  EXPECT_EQ(raw.PlayStatusLabel->text(), "Selection: 0 ms, nothing to play");
  EXPECT_EQ(raw.PlaySelectionButton->text(), "Play the selection");
  EXPECT_FALSE(f.player.IsPlaying());
}

TEST(FileActions, ExportAndRecordListMatchTheCompanion) {
  WindowFixture f;
  const QString rec = f.Write("a.wav", ModesRecording(6));
  f.Open(rec);
  f.C().ModeDStarCheckBox->click();
  const QString logs = f.dir.filePath("logs.csv");
  f.dialogs.QueueAnswer(PathFromQt(logs));
  f.C().TextWriteButton->click();
  const QString records = f.dir.filePath("records.csv");
  f.dialogs.QueueAnswer(PathFromQt(records));
  f.form->Records().SaveButton->click();
  ASSERT_TRUE(f.messages.All().empty());
  // The dialog offered the name chosen last, whichever window chose it.
  EXPECT_EQ(Q(f.dialogs.Calls().back().request.initialFileName), logs);
  EXPECT_TRUE(f.dialogs.Calls().back().request.confirmOverwrite);

  QProcess scan;
  scan.start(MV_SCAN_EXE,
             {"--logs", f.dir.filePath("l2.csv"), "--records", f.dir.filePath("r2.csv"), "--modes",
              "ANALOG,P25,YAESU,DCR/NXDN,dPMR,ALINCO,DMR,TETRA", rec});
  ASSERT_TRUE(scan.waitForFinished(30000));
  EXPECT_EQ(scan.exitCode(), 0);
  EXPECT_EQ(ReadAll(logs), ReadAll(f.dir.filePath("l2.csv")));
  EXPECT_EQ(ReadAll(records), ReadAll(f.dir.filePath("r2.csv")));
  EXPECT_TRUE(ReadAll(logs).startsWith(
      "START,END,FREQ. (MHz),LEVEL,MODE,AUDIO START,AUDIO END,VARIOUS\r\n"));
  EXPECT_EQ(ReadAll(logs).count("\r\n"), 6);
}

TEST(FileActions, RecordListBeforeAnyRecording) {
  WindowFixture f;
  const QString records = f.dir.filePath("r.csv");
  f.dialogs.QueueAnswer(PathFromQt(records));
  f.form->Records().OnSaveList();
  const QByteArray text = ReadAll(records);
  // The titles only: no blank rows below them.
  EXPECT_EQ(text.count("\r\n"), 1);
  EXPECT_TRUE(text.startsWith("Timing,Position,"));
}

TEST(FileActions, SaveAsCopiesAndRenameNeverReplaces) {
  WindowFixture f;
  const std::vector<uint8_t> bytes = ModesRecording(1);
  const QString rec = f.Write("REC_a.wav", bytes);
  f.Open(rec);
  const QString suggested = f.C().RenameFileEdit->text();

  // Copy onto an existing file replaces it; onto the recording keeps it.
  const QString other = f.Write("other.wav", {'x'});
  f.dialogs.QueueAnswer(PathFromQt(other));
  f.C().SaveAsButton->click();
  EXPECT_EQ(Q(f.dialogs.Calls().back().request.initialFileName), suggested);
  EXPECT_EQ(ReadAll(other), ReadAll(rec));
  f.dialogs.QueueAnswer(PathFromQt(rec));
  f.C().SaveAsButton->click();
  EXPECT_EQ(ReadAll(rec).size(), static_cast<qsizetype>(bytes.size()));

  // Rename onto an existing name, or with an empty name, fails.
  f.C().RenameFileEdit->setText("other.wav");
  f.C().RenameButton->click();
  // An empty edit leaves RENAME off; the rename under it refuses an empty
  // name all the same.
  f.C().RenameFileEdit->setText("");
  EXPECT_FALSE(f.C().RenameButton->isEnabled());
  f.C().RenameButton->click();
  RenameRecording({HandleOf(f.form.get()), f.dialogs, f.messages}, f.S().FileName(), "");
  f.C().RenameFileEdit->setText("../up.wav");
  f.C().RenameButton->click();
  EXPECT_EQ(Q(f.messages.Texts()),
            QStringList({"Can not RENAME", "Can not RENAME", "Can not RENAME"}));
  EXPECT_TRUE(QFile::exists(rec));

  f.messages.Clear();
  f.C().RenameFileEdit->setText(suggested);
  f.C().RenameButton->click();
  EXPECT_TRUE(f.messages.All().empty());
  EXPECT_TRUE(QFile::exists(f.dir.filePath(suggested)));
  EXPECT_EQ(f.C().FileNameLabel->text(), f.dir.filePath(suggested));  // the new path
  f.C().RenameButton->click();  // the file has that name already
  EXPECT_EQ(Q(f.messages.Texts()), QStringList{"Can not RENAME"});
  f.dialogs.QueueAnswer(PathFromQt(f.dir.filePath("copy.wav")));
  f.C().SaveAsButton->click();  // and a copy is made of the renamed file
  EXPECT_TRUE(Q(f.messages.Errors()).isEmpty());
  EXPECT_EQ(ReadAll(f.dir.filePath("copy.wav")), ReadAll(f.dir.filePath(suggested)));
}

TEST(FileActions, RenameBeforeAnyRecording) {
  WindowFixture f;
  EXPECT_FALSE(f.C().RenameButton->isEnabled());
  f.form->OnRename();
  EXPECT_EQ(Q(f.messages.Texts()), QStringList{"Can not RENAME"});
}

namespace {

// The grid row that shows `log`, or 0.
int RowOf(const RecordingSession& s, int log) {
  for (int row = 1; row <= s.ShownLogCount(); ++row)
    if (s.LogAtRow(row) == log) return row;
  return 0;
}

int64_t SampleOf(const RecordingSession& s, int64_t pos) {
  return (pos - s.Envelope().DataStart()) / 2;
}

// Counts the strip's paint events.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

TEST(Timeline, ClickOnABarSelectsItsRowAndDoubleClickPlaysIt) {
  WindowFixture f;
  f.form->show();
  f.Open(f.Write("a.wav", ModesRecording()));
  const MainControls& c = f.C();
  TimelineStrip& strip = *c.Timeline;
  ASSERT_EQ(strip.Scene().Bars.size(), 6u);
  for (const int log : {3, 0, 5}) {
    const TimelineBar& bar = strip.Scene().Bars[static_cast<size_t>(log)];
    ASSERT_EQ(bar.Log, log);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint((bar.X0 + bar.X1) / 2, 12));
    EXPECT_EQ(c.LogGrid->SelectionTop(), RowOf(f.S(), log)) << "log " << log;
    ASSERT_EQ(strip.Scene().Selected.size(), 1u);
    EXPECT_EQ(strip.Scene().Selected[0].Log, log);
  }
  // Beside the bars: the selection stays.
  QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(2, 12));
  EXPECT_EQ(c.LogGrid->SelectionTop(), RowOf(f.S(), 5));
  EXPECT_FALSE(f.player.IsPlaying());

  const TimelineBar bar = strip.Scene().Bars[2];
  QTest::mouseDClick(&strip, Qt::LeftButton, {}, QPoint(bar.X0, 12));
  EXPECT_EQ(c.LogGrid->SelectionTop(), RowOf(f.S(), 2));
  ASSERT_TRUE(f.player.IsPlaying());
  EXPECT_EQ(f.S().PartWavStart(), f.S().LogInfo(2).StartPos);
  EXPECT_EQ(c.PlayButton->text(), "STOP");
}

TEST(Timeline, FilterChangeRemovesBarsWithOneRepaint) {
  WindowFixture f;
  f.form->show();
  f.Open(f.Write("a.wav", ModesRecording()));
  const MainControls& c = f.C();
  TimelineStrip& strip = *c.Timeline;
  QApplication::processEvents();
  PaintCounter counter;
  strip.installEventFilter(&counter);

  c.ModeAnalogueCheckBox->setChecked(false);  // NFM and AM logs go
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
  const std::vector<TimelineBar>& bars = strip.Scene().Bars;
  ASSERT_EQ(bars.size(), 4u);
  for (const TimelineBar& b : bars) {
    EXPECT_NE(f.S().LogInfo(b.Log).RxMode, kRxModeAnalog);
    EXPECT_NE(b.Colour, kModeBoxColours[kModeBoxAnalog]);
  }
  // The swatch beside each box has the colour of its bars.
  for (int box = 0; box < kModeFilterCount; ++box)
    EXPECT_EQ(c.ModeSwatches[static_cast<size_t>(box)]->palette().color(QPalette::Window).rgb(),
              0xFF000000u | kModeBoxColours[box]);

  c.CodeEdit->setEnabled(true);
  c.CodeAllCheckBox->setChecked(false);
  c.CodeEdit->setText(QStringLiteral("\u3042"));  // matches nothing
  EXPECT_TRUE(strip.Scene().Bars.empty());
}

TEST(Timeline, PlayheadFollowsEverySound) {
  WindowFixture f;
  f.form->show();
  f.Open(f.Write("a.wav", ModesRecording(3)));
  const MainControls& c = f.C();
  TimelineStrip& strip = *c.Timeline;
  MainTimeline& timeline = f.form->Timeline();
  timeline.UpdatePlayhead();
  EXPECT_FALSE(strip.Playhead());

  // A log: from its start, moved on by the player's time, through the
  // window's own timer.
  c.LogGrid->SetSelection(2, 2);
  c.PlayButton->click();
  const int64_t start = SampleOf(f.S(), f.S().LogInfo(f.S().LogAtRow(2)).StartPos);
  f.player.SetPlayedMicroseconds(0);
  QTest::qWait(100);
  EXPECT_EQ(strip.Playhead(), start);
  const std::optional<int> x0 = strip.Scene().PlayheadX;
  f.player.SetPlayedMicroseconds(1500000);
  QTest::qWait(100);
  EXPECT_EQ(strip.Playhead(), start + 57600);
  ASSERT_TRUE(x0 && strip.Scene().PlayheadX);
  EXPECT_GT(*strip.Scene().PlayheadX, *x0);
  c.PlayButton->click();  // STOP
  timeline.UpdatePlayhead();
  EXPECT_FALSE(strip.Playhead());

  // The whole recording, from the click on the file name.
  c.FileNameLabel->Clicked();
  f.player.SetPlayedMicroseconds(250000);
  timeline.UpdatePlayhead();
  EXPECT_EQ(strip.Playhead(), 9600);

  // A stretch chosen in the record window.
  RecordWindow& raw = f.form->Records();
  raw.RecordGrid->SetSelection(2, 4);
  raw.OnPlaySelection();
  f.player.SetPlayedMicroseconds(0);
  timeline.UpdatePlayhead();
  EXPECT_EQ(strip.Playhead(), SampleOf(f.S(), f.S().RawData(1).Position));
}

TEST(Timeline, GridSelectionHighlightsAndBringsTheBarIntoView) {
  WindowFixture f;
  f.form->show();
  f.Open(f.Write("a.wav", ModesRecording()));
  const MainControls& c = f.C();
  TimelineStrip& strip = *c.Timeline;
  strip.SetView(strip.View().ZoomedAt(0, 8));  // the first few seconds
  const int last = f.S().LogAtRow(6);
  c.LogGrid->SetSelection(6, 6);
  ASSERT_EQ(strip.Scene().Selected.size(), 1u);
  EXPECT_EQ(strip.Scene().Selected[0].Log, last);
  int64_t first = 0, end = 0;
  LogSamples(f.S().LogInfo(last), f.S().Envelope().DataStart(), first, end);
  EXPECT_TRUE(strip.View().Zoomed());
  EXPECT_GE(static_cast<double>(first), strip.View().First());
  EXPECT_LE(static_cast<double>(end), strip.View().First() + strip.View().Span());
}

TEST(Timeline, HoveringABarShowsItsRow) {
  WindowFixture f;
  f.form->show();
  f.Open(f.Write("a.wav", ModesRecording()));
  TimelineStrip& strip = *f.C().Timeline;
  const TimelineBar bar = strip.Scene().Bars[4];
  const QPoint at((bar.X0 + bar.X1) / 2, 12);
  QHelpEvent help(QEvent::ToolTip, at, strip.mapToGlobal(at));
  QApplication::sendEvent(&strip, &help);
  const int row = RowOf(f.S(), bar.Log);
  const QString text = QToolTip::text();
  for (const int col : {kLogColStart, kLogColFreq, kLogColMode})
    EXPECT_TRUE(text.contains(QString::fromLatin1(GridCell(f.S().LogRows(), col, row)))) << col;
  EXPECT_TRUE(text.contains(QStringLiteral("P25")));
}

TEST(FileActions, ListsNeverReplaceTheOpenRecording) {
  WindowFixture f;
  const QString rec = f.Write("a.wav", ModesRecording(2));
  const QByteArray bytes = ReadAll(rec);
  f.Open(rec);
  QFile::link(rec, f.dir.filePath("link.wav"));
  // EXPORT and "Save this information", by its own name and through a link.
  for (const QString& chosen : {rec, f.dir.filePath("link.wav")}) {
    for (const bool recordWindow : {false, true}) {
      f.messages.Clear();
      f.dialogs.QueueAnswer(PathFromQt(chosen));
      if (recordWindow)
        f.form->Records().OnSaveList();
      else
        f.form->OnExport();
      EXPECT_EQ(Q(f.messages.Texts()),
                QStringList{"\"" + chosen + "\" is the open recording; it is not replaced."});
      EXPECT_TRUE(f.messages.Questions().empty());
      EXPECT_EQ(ReadAll(rec), bytes);
    }
  }
}

TEST(FileActions, ListsOverAnotherRecordingAskFirst) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(2)));
  const QString other = f.dir.filePath("other.wav");
  const QString question = "\"" + other + "\" is a recording. Replace it with the list?";
  for (const bool recordWindow : {false, true}) {
    f.Write("other.wav", ModesRecording(1));
    const QByteArray bytes = ReadAll(other);
    auto save = [&] {
      f.dialogs.QueueAnswer(PathFromQt(other));
      if (recordWindow)
        f.form->Records().OnSaveList();
      else
        f.form->OnExport();
    };
    f.messages.Clear();
    save();  // no answer queued: the user says no
    EXPECT_EQ(Q(f.messages.Questions()), QStringList{question});
    EXPECT_EQ(ReadAll(other), bytes);
    f.messages.QueueAnswer(true);
    save();
    EXPECT_TRUE(ReadAll(other).startsWith(recordWindow ? "Timing," : "START,END,"));
  }
  // A list over a list is replaced without a question.
  f.messages.Clear();
  f.dialogs.QueueAnswer(PathFromQt(other));
  f.form->OnExport();
  EXPECT_TRUE(f.messages.All().empty());
  EXPECT_TRUE(ReadAll(other).startsWith("START,END,"));
}

TEST(MainWindow, OpenRefusesWhatIsNotARegularFile) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(2)));
  const int records = f.S().RawCount();
  const QString fifo = f.dir.filePath("pipe.wav");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // No one writes to the pipe: a plain read would wait for ever.
  for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
    f.messages.Clear();
    f.Open(path);
    EXPECT_EQ(Q(f.messages.Errors()),
              QStringList{"Cannot open file \"" + path + "\": not a regular file"});
    EXPECT_EQ(f.S().RawCount(), records);
    EXPECT_TRUE(f.C().FileNameLabel->text().endsWith("a.wav"));
  }
}
