// Both windows used without the mouse, with files dropped on them, and
// remembered from one run to the next.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTest>
#include <QUrl>

#include "WindowFixture.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/MainPlayback.h"
#include "app/qt/RecordFinder.h"
#include "app/qt/RecordWindow.h"
#include "app/qt/WindowMemory.h"
#include "output/qt/Playback.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/TextGrid.h"
#include "support/QtTexts.h"
#include "timeline/qt/TimelineStrip.h"

using namespace mv;
using namespace mv::testing;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// A step that types `name` into the real file dialog's name edit and
// presses Return there, as a user would.
ModalDriver::Step TypeAndReturn(const QString& name) {
  return [name](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // As a window manager would: the dialog active, the keyboard in its
    // name edit (the dialog treats a name typed elsewhere differently).
    QApplication::setActiveWindow(dialog);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);  // over the name offered
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
  };
}

// The main window with Qt's real file dialogs.
struct RealDialogForm {
  QTemporaryDir dir;
  QtFileDialogs dialogs;
  FakeMessages messages;
  FakeSoundPlayer player;
  std::unique_ptr<MainWindow> form;

  RealDialogForm() { form = std::make_unique<MainWindow>(UiServices{dialogs, messages, player}); }
  QString Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const QString path = dir.filePath(QString::fromStdString(name));
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
};

// A drag of `path` that enters `window` and drops on it; whether the
// window took it.
bool Drop(QWidget& window, const QString& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at = window.rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  QApplication::processEvents();  // the open runs once the drop has ended
  return drop.isAccepted();
}

}  // namespace

TEST(Keyboard, OpenPlayStopAndExportWithoutTheMouse) {
  RealDialogForm f;
  f.Write("REC0001_k.wav", ModesRecording(3));
  // The dialogs start in the recording's folder, as they would after a run
  // that chose it; the names are typed without their extensions.
  f.form->SetFolders(
      {PathFromQt(f.dir.path()), PathFromQt(f.dir.path()), PathFromQt(f.dir.path())});
  ModalDriver driver(
      {TypeAndReturn("REC0001_k"), TypeAndReturn("keys"), TypeAndReturn("clicks.csv")});
  ShowActive(*f.form);
  const MainControls& c = f.form->Controls();

  f.Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(f.form->Session().LogCount(), 3);
  EXPECT_TRUE(f.messages.All().empty());
  // Offscreen no window manager hands the activation back once the dialog
  // has gone; the keyboard then returns to the list.
  ShowActive(*f.form);
  EXPECT_EQ(QApplication::focusWidget(), c.LogGrid);

  f.Key(Qt::Key_Down);
  EXPECT_EQ(c.LogGrid->SelectionTop(), 2);
  f.Key(Qt::Key_Space);
  ASSERT_TRUE(f.player.IsPlaying());
  const TLogInfo& log = f.form->Session().LogInfo(f.form->Session().LogAtRow(2));
  EXPECT_EQ(f.player.LastImage().size(), static_cast<size_t>(44 + log.EndPos - log.StartPos));
  EXPECT_EQ(c.PlayButton->text(), "STOP");
  f.Key(Qt::Key_Escape);
  EXPECT_FALSE(f.player.IsPlaying());
  EXPECT_EQ(c.PlayButton->text(), "PLAY");

  f.Key(Qt::Key_E, Qt::ControlModifier);
  ShowActive(*f.form);
  QTest::mouseClick(c.TextWriteButton, Qt::LeftButton);
  EXPECT_EQ(driver.StepsLeft(), 0u);
  EXPECT_EQ(driver.Unexpected(), 0);
  const QByteArray written = ReadAll(f.dir.filePath("keys.csv"));
  EXPECT_TRUE(written.startsWith("START,END,"));
  EXPECT_EQ(written, ReadAll(f.dir.filePath("clicks.csv")));
}

TEST(Keyboard, GridKeysShortcutsAndTheirTooltips) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(6)));
  ShowActive(*f.form);
  const MainControls& c = f.C();
  TextGrid& grid = *c.LogGrid;
  grid.setFocus();
  const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), m);
  };

  key(Qt::Key_End);
  EXPECT_EQ(grid.SelectionTop(), grid.RowCount() - 1);
  key(Qt::Key_Home);
  EXPECT_EQ(grid.SelectionTop(), 1);
  key(Qt::Key_PageDown);
  EXPECT_GT(grid.SelectionTop(), 1);
  key(Qt::Key_Home);
  key(Qt::Key_Return);  // Enter plays, Space stops
  EXPECT_TRUE(f.player.IsPlaying());
  key(Qt::Key_Space);
  EXPECT_FALSE(f.player.IsPlaying());
  key(Qt::Key_Space);
  EXPECT_TRUE(f.player.IsPlaying());
  key(Qt::Key_Escape);
  EXPECT_FALSE(f.player.IsPlaying());

  // Tab leaves the grid at once.
  key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), c.ModeAnalogueCheckBox);

  key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(c.FreqAllCheckBox->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), c.FreqEdit);
  key(Qt::Key_F2);
  EXPECT_EQ(QApplication::focusWidget(), c.RenameFileEdit);
  const QString renamed = f.dir.filePath(c.RenameFileEdit->text());
  key(Qt::Key_Return);  // Enter in the name edit renames
  EXPECT_TRUE(f.messages.All().empty());
  EXPECT_TRUE(QFile::exists(renamed));

  f.dialogs.QueueAnswer(std::nullopt);
  key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(f.dialogs.Calls().size(), 2u);  // the open, then SAVE AS ..
  EXPECT_EQ(f.dialogs.Calls().back().kind, FakeFileDialogs::Kind::Save);

  key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(f.form->Records().isVisible());

  // Every key is named in the tooltip of the control it acts through.
  const MainShortcuts& k = f.form->Keys();
  const std::pair<QShortcut*, QWidget*> named[] = {
      {k.Open, c.OpenButton},       {k.Export, c.TextWriteButton},   {k.SaveAs, c.SaveAsButton},
      {k.EditName, c.RenameButton}, {k.FindFreq, c.FreqAllCheckBox}, {k.Records, c.CountLabel},
      {k.Quit, c.ExitButton},       {k.CloseWindow, c.ExitButton},   {k.Stop, c.PlayButton}};
  for (const auto& [shortcut, control] : named)
    EXPECT_TRUE(control->toolTip().contains(shortcut->key().toString(QKeySequence::NativeText)))
        << control->toolTip().toStdString();

  ShowActive(*f.form);
  key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(f.form->isVisible());
  EXPECT_FALSE(f.form->Records().isVisible());
}

// The audio editor's keys, one after another as a user would press them:
// the timeline, a position, play and pause, the next beacon, the record
// window's find, the log's sound saved.
TEST(Keyboard, SeekPauseNextBeaconFindAndSaveTheLogsAudio) {
  WindowFixture f;
  f.Open(f.Write("REC0002_k.wav", BeaconsRecording()));
  ShowActive(*f.form);
  const MainControls& c = f.C();
  MainPlayback& sound = f.form->Sound();
  const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), m);
  };
  const int64_t start = f.S().Envelope().DataStart();

  key(Qt::Key_T, Qt::ControlModifier);  // the timeline has the keyboard
  ASSERT_EQ(QApplication::focusWidget(), c.Timeline);
  key(Qt::Key_Right);  // seek: 5 s in
  EXPECT_EQ(sound.Position(), start + 5 * 76800);
  key(Qt::Key_Space);  // plays from there
  ASSERT_TRUE(f.player.IsPlaying());
  EXPECT_EQ(sound.PlayingFrom(), start + 5 * 76800);
  f.player.SetPlayedMicroseconds(250000);
  key(Qt::Key_Space);  // pauses
  EXPECT_FALSE(f.player.IsPlaying());
  EXPECT_EQ(sound.PausedAt(), start + 5 * 76800 + 19200);
  key(Qt::Key_Space);  // resumes
  EXPECT_TRUE(f.player.IsPlaying());
  EXPECT_EQ(sound.PlayingFrom(), start + 5 * 76800 + 19200);
  key(Qt::Key_Escape);  // stops
  EXPECT_FALSE(f.player.IsPlaying());

  key(Qt::Key_B, Qt::ControlModifier);  // the next beacon after the position (5 s)
  int beacon = -1;
  for (int i = f.S().RawCount() - 1; i >= 0; --i)
    if (f.S().RawData(i).DataType == kHuzuiTypeD4 && f.S().RawData(i).Position > start + 5 * 76800)
      beacon = i;
  ASSERT_GE(beacon, 0);
  EXPECT_EQ(sound.Position(), f.S().RawData(beacon).Position);

  key(Qt::Key_G, Qt::ControlModifier);  // back to the grid, the second log
  ASSERT_EQ(QApplication::focusWidget(), c.LogGrid);
  key(Qt::Key_Down);
  const QString saved = f.dir.filePath("second-log.wav");
  f.dialogs.QueueAnswer(PathFromQt(saved));
  key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);  // SAVE AUDIO
  f.S().LogSegment(2, 2);
  const std::vector<uint8_t>& image = f.S().PartWavStream();
  EXPECT_EQ(ReadAll(saved), QByteArray(reinterpret_cast<const char*>(image.data()),
                                       static_cast<qsizetype>(image.size())));
  // Shift+Down takes a run of logs (it moved the one row): saved as one.
  key(Qt::Key_Down, Qt::ShiftModifier);
  key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(c.LogGrid->SelectionTop(), 2);
  EXPECT_EQ(c.LogGrid->SelectionBottom(), 4);
  const QString run = f.dir.filePath("three-logs.wav");
  f.dialogs.QueueAnswer(PathFromQt(run));
  key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(f.form->Files().Status().find("(grid rows 2 to 4)") != std::string::npos)
      << f.form->Files().Status();
  f.S().LogSegment(2, 4);
  const std::vector<uint8_t>& runImage = f.S().PartWavStream();
  EXPECT_EQ(ReadAll(run), QByteArray(reinterpret_cast<const char*>(runImage.data()),
                                     static_cast<qsizetype>(runImage.size())));
  key(Qt::Key_Up);  // an arrow alone takes one log again
  EXPECT_EQ(c.LogGrid->SelectionTop(), c.LogGrid->SelectionBottom());
  key(Qt::Key_Down);

  key(Qt::Key_R, Qt::ControlModifier);  // the record window, which follows the log
  RecordWindow& raw = f.form->Records();
  ShowActive(raw);
  // Offscreen no window manager keeps it active: as the user's click would.
  QApplication::setActiveWindow(&raw);
  raw.RecordGrid->setFocus();
  QTest::keyClick(raw.RecordGrid, Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(QApplication::focusWidget(), raw.Finder().FindEdit)
      << QApplication::focusWidget()->metaObject()->className() << " "
      << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className()
                                       : "none");
  QTest::keyClicks(raw.Finder().FindEdit, "D4");
  key(Qt::Key_Return);
  EXPECT_EQ(f.S().RawData(raw.RecordGrid->SelectionTop() - 1).DataType, kHuzuiTypeD4);
  key(Qt::Key_Escape);  // the find bar goes, the window stays
  EXPECT_EQ(QApplication::focusWidget(), raw.RecordGrid);
  EXPECT_TRUE(raw.isVisible());
}

TEST(Keyboard, RecordWindowSavesPlaysStopsAndCloses) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(2)));
  RecordWindow& raw = f.form->Records();
  ShowActive(raw);
  raw.RecordGrid->setFocus();
  raw.RecordGrid->SetSelection(1, 3);
  EXPECT_TRUE(raw.SaveButton->toolTip().contains("Ctrl+S"));
  EXPECT_TRUE(raw.PlaySelectionButton->toolTip().contains("Space"));

  QTest::keyClick(raw.RecordGrid, Qt::Key_Space);
  EXPECT_TRUE(f.player.IsPlaying());
  QTest::keyClick(raw.RecordGrid, Qt::Key_Escape);  // stops first
  EXPECT_FALSE(f.player.IsPlaying());
  EXPECT_TRUE(raw.isVisible());

  const QString saved = f.dir.filePath("records.csv");
  f.dialogs.QueueAnswer(PathFromQt(saved));
  QTest::keyClick(raw.RecordGrid, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadAll(saved).left(6), "Timing");

  QTest::keyClick(raw.RecordGrid, Qt::Key_Escape);  // nothing plays: closes
  EXPECT_FALSE(raw.isVisible());
}

TEST(DragAndDrop, ADroppedRecordingOpensAsFromOpenFile) {
  WindowFixture f;
  const QString first = f.Write("first.wav", ModesRecording(3));
  const QString second = f.Write("second.WAV", ModesRecording(2));
  ShowActive(*f.form);

  EXPECT_FALSE(Drop(*f.form, f.Write("notes.txt", {'x'})));  // refused at the door
  EXPECT_TRUE(Drop(*f.form, first));
  EXPECT_EQ(f.S().LogCount(), 3);
  EXPECT_EQ(f.C().FileNameLabel->text(), first);
  EXPECT_EQ(f.C().CountLabel->text(), "3 / 3 log(s)");
  EXPECT_EQ(Q(f.form->Folders().open), f.dir.path());  // the next OPEN FILE starts there
  EXPECT_TRUE(f.dialogs.Calls().empty());

  RecordWindow& raw = f.form->Records();
  raw.show();
  EXPECT_TRUE(Drop(raw, second));
  EXPECT_EQ(f.S().LogCount(), 2);
  EXPECT_EQ(raw.RawCountLabel->text(), QString::number(f.S().RawCount()));
  EXPECT_EQ(f.C().FileNameLabel->text(), second);
}

TEST(Remembered, WindowsDialogFoldersAndTheRecordWindowComeBack) {
  QTemporaryDir store;
  QSettings settings(store.filePath("moltravesco.ini"), QSettings::IniFormat);
  QTemporaryDir texts, copies;
  const QRect mainPlace(40, 30, 1000, 700);
  const QRect rawPlace(60, 50, 800, 400);
  QString openedIn;
  {
    WindowFixture f;
    WindowMemory memory(*f.form, settings);
    memory.RestoreBeforeShow();  // nothing stored yet: as designed
    EXPECT_EQ(f.form->size(), QSize(kMainClientWidth, kMainClientHeight));
    f.form->show();
    memory.RestoreAfterShow();
    EXPECT_FALSE(f.form->Records().isVisible());
    f.Open(f.Write("a.wav", ModesRecording(1)));
    openedIn = f.dir.path();
    f.dialogs.QueueAnswer(PathFromQt(texts.filePath("logs.csv")));
    f.C().TextWriteButton->click();
    f.dialogs.QueueAnswer(PathFromQt(copies.filePath("copy.wav")));
    f.C().SaveAsButton->click();
    f.form->setGeometry(mainPlace);
    f.form->Records().show();
    f.form->Records().setGeometry(rawPlace);
    QApplication::processEvents();
    f.form->close();
    EXPECT_EQ(settings.value("RecordWindow/visible").toBool(), true);
  }
  WindowFixture f;
  WindowMemory memory(*f.form, settings);
  memory.RestoreBeforeShow();
  f.form->show();
  memory.RestoreAfterShow();
  QApplication::processEvents();
  EXPECT_EQ(f.form->geometry(), mainPlace);
  EXPECT_TRUE(f.form->Records().isVisible());
  EXPECT_EQ(f.form->Records().geometry(), rawPlace);
  // Each dialog starts in the folder it chose last time.
  f.form->OnOpen();
  f.Open(f.Write("b.wav", ModesRecording(1)));
  f.C().TextWriteButton->click();
  f.dialogs.QueueAnswer(std::nullopt);
  f.C().SaveAsButton->click();
  ASSERT_EQ(f.dialogs.Calls().size(), 4u);
  EXPECT_EQ(Q(f.dialogs.Calls()[0].request.initialDirectory), openedIn);
  EXPECT_EQ(Q(f.dialogs.Calls()[2].request.initialDirectory), texts.path());
  EXPECT_EQ(Q(f.dialogs.Calls()[3].request.initialDirectory), copies.path());
}
