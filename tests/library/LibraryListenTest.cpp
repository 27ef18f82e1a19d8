// Listening through the library's results: PLAY plays the selected log's
// sound as the main window plays it, then the next row's when it has run
// out, marking the first heard; NEXT, PREVIOUS, PAUSE and RESUME; UNHEARD
// ONLY and clearing the marks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <tuple>

#include "LibraryRecordings.h"
#include "app/WindowFixture.h"
#include "library/LogClipExport.h"
#include "library/qt/LibraryExportActions.h"
#include "library/qt/LibraryListenBar.h"
#include "library/qt/LibraryListener.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
#include "output/PartWav.h"
#include "recording/Container.h"
#include "sys/UserLocale.h"
#include "testing/FakeFileDialogs.h"
#include "testing/sound/FakeSoundPlayer.h"

namespace mv::testing {
namespace {

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// The main window's image of `hit`'s log: the segment of the whole file.
std::vector<uint8_t> SegmentOf(const LibraryHit& hit) {
  const std::string bytes = Slurp(hit.Path);
  std::vector<uint8_t> image;
  PartWav_Build(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), hit.StartPos,
                hit.EndPos, image);
  return image;
}

// What JOINED... makes of the main window's segments: the first one's
// header with the sizes of the whole, then each one's whole samples, half
// a second of silence between two.
std::string JoinedSegments(const std::vector<std::vector<uint8_t>>& segments) {
  std::string out, data;
  for (const std::vector<uint8_t>& s : segments) {
    const ContainerInfo c = WalkContainer(s.data(), s.size());
    const auto start = static_cast<size_t>(c.DataStart);
    const uint32_t declared = uint32_t(s[start - 4]) | uint32_t(s[start - 3]) << 8 |
                              uint32_t(s[start - 2]) << 16 | uint32_t(s[start - 1]) << 24;
    if (out.empty())
      out.assign(s.begin(), s.begin() + static_cast<ptrdiff_t>(start));
    else
      data.append(kJoinedSilenceBytes, '\0');
    data.append(s.begin() + static_cast<ptrdiff_t>(start),
                s.begin() + static_cast<ptrdiff_t>(start + (declared & ~1u)));
  }
  const auto put32 = [&](size_t at, uint64_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char(v >> (8 * i));
  };
  put32(out.size() - 4, data.size());
  put32(4, out.size() + data.size() - 8);
  return out + data;
}

struct ListenWindow {
  explicit ListenWindow(const fs::path& root) {
    App();
    window = std::make_unique<LibraryWindow>(Q(root / "data"));
    window->SetPlayer(&player);
    QSignalSpy finished(window.get(), &LibraryWindow::IndexingFinished);
    window->ChooseFolder = [&](QWidget*) { return Q(root / "card"); };
    window->OnAddFolder();
    EXPECT_TRUE(finished.wait(60000));
  }
  const LibraryListenControls& L() const { return window->ListenBar().Controls(); }
  LibraryListener& Listener() const { return *window->ListenBar().Listener(); }
  QTableView* Grid() const { return window->Controls().Grid; }
  const LibraryHit& HitAt(int row) {
    auto* m = static_cast<LibraryLogModel*>(Grid()->model());
    kept = *m->Hit(row);
    return kept;
  }
  // The playing log runs out.
  void RunOut() {
    player.SetPlayedMicroseconds(int64_t{1} << 40);
    Listener().Poll();
  }
  FakeSoundPlayer player;
  std::unique_ptr<LibraryWindow> window;
  LibraryHit kept;
};

TEST(LibraryListen, PlaysThroughTheResultsAndMarksWhatWasHeard) {
  TestFolder folder("mv-liblisten");
  WriteBytes(folder.Path() / "card" / "a.wav", Varied(1));
  WriteBytes(folder.Path() / "card" / "b.wav", Varied(2));
  ListenWindow w(folder.Path());
  QAbstractItemModel* m = w.Grid()->model();
  const int rows = m->rowCount();
  ASSERT_GT(rows, 9);
  EXPECT_TRUE(w.L().PlayButton->isEnabled());
  EXPECT_FALSE(w.L().NextButton->isEnabled());

  w.Grid()->setCurrentIndex(m->index(6, 0));
  QTest::mouseClick(w.L().PlayButton, Qt::LeftButton);
  EXPECT_EQ(w.player.PlayCount(), 1);
  EXPECT_EQ(w.player.LastImage(), SegmentOf(w.HitAt(6)));
  EXPECT_EQ(w.Listener().CurrentState(), LibraryListener::State::Playing);

  // Run out: heard, and the next row plays, followed by the grid; the
  // recording changes between rows 7 and 8 and playing goes on.
  for (int row = 7; row <= 8; ++row) {
    w.RunOut();
    EXPECT_EQ(w.player.PlayCount(), row - 5);
    EXPECT_EQ(w.player.LastImage(), SegmentOf(w.HitAt(row)));
    EXPECT_EQ(w.Grid()->currentIndex().row(), row);
    EXPECT_EQ(m->index(row - 1, kLibColHeard).data().toString(), QString(QChar(0x2713)));
  }
  EXPECT_TRUE(m->index(8, kLibColHeard).data().toString().isEmpty());

  QTest::mouseClick(w.L().NextButton, Qt::LeftButton);
  EXPECT_EQ(w.Grid()->currentIndex().row(), 9);
  w.window->show();
  w.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
  QTest::keyClick(w.window.get(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(w.Grid()->currentIndex().row(), 8);
  EXPECT_EQ(w.player.LastImage(), SegmentOf(w.HitAt(8)));
  // Skipped logs are not heard.
  EXPECT_TRUE(m->index(9, kLibColHeard).data().toString().isEmpty());

  // PAUSE after one second, RESUME from there.
  const std::vector<uint8_t> whole = w.player.LastImage();
  w.player.SetPlayedMicroseconds(1000000);
  QTest::mouseClick(w.L().PauseButton, Qt::LeftButton);
  EXPECT_EQ(w.Listener().CurrentState(), LibraryListener::State::Paused);
  EXPECT_FALSE(w.player.IsPlaying());
  EXPECT_EQ(w.L().PauseButton->text(), QStringLiteral("RESUME"));
  QTest::mouseClick(w.L().PauseButton, Qt::LeftButton);
  EXPECT_EQ(w.Listener().CurrentState(), LibraryListener::State::Playing);
  const LibraryHit& eight = w.HitAt(8);
  std::vector<uint8_t> rest = SegmentOf(eight);
  {
    const std::string bytes = Slurp(eight.Path);
    PartWav_Build(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                  eight.StartPos + 76800, eight.EndPos, rest);
  }
  EXPECT_EQ(w.player.LastImage(), rest);
  EXPECT_EQ(whole.size() - rest.size(), 76800u);

  // To the last row: then it stops.
  w.Grid()->setCurrentIndex(m->index(rows - 1, 0));
  w.window->ListenBar().OnPlay();
  w.RunOut();
  EXPECT_EQ(w.Listener().CurrentState(), LibraryListener::State::Idle);
  EXPECT_FALSE(w.L().NextButton->isEnabled());

  // Three heard: UNHEARD ONLY leaves them out; CLEAR HEARD clears them.
  const QString all = w.window->Controls().CountLabel->text();
  w.L().UnheardOnlyCheckBox->setChecked(true);
  EXPECT_EQ(w.window->Controls().CountLabel->text(),
            QStringLiteral("%1 / %2 log(s)").arg(rows - 3).arg(rows));
  QTest::mouseClick(w.L().ClearHeardButton, Qt::LeftButton);
  EXPECT_EQ(w.window->Controls().CountLabel->text(), all);
  w.L().UnheardOnlyCheckBox->setChecked(false);
  for (int row = 0; row < m->rowCount(); ++row)
    EXPECT_TRUE(m->index(row, kLibColHeard).data().toString().isEmpty()) << row;
}

// Another sound in the program (the main window's PLAY) ends listening
// without marking the log cut short; an unreadable recording is passed.
TEST(LibraryListen, AnotherSoundEndsItAndAnUnreadableLogIsPassed) {
  TestFolder folder("mv-liblisten");
  WriteBytes(folder.Path() / "card" / "a.wav", Varied(1));
  WriteBytes(folder.Path() / "card" / "b.wav", Varied(2));
  ListenWindow w(folder.Path());
  QAbstractItemModel* m = w.Grid()->model();
  w.Grid()->setCurrentIndex(m->index(0, 0));
  w.window->ListenBar().OnPlay();
  const uint8_t other[4] = {};
  w.player.Play(other, sizeof other);
  w.Listener().Poll();
  EXPECT_EQ(w.Listener().CurrentState(), LibraryListener::State::Idle);
  EXPECT_TRUE(m->index(0, kLibColHeard).data().toString().isEmpty());

  // a.wav gone: from its last row on, b.wav's first row plays.
  QSignalSpy failed(&w.Listener(), &LibraryListener::Failed);
  fs::remove(folder.Path() / "card" / "a.wav");
  w.Grid()->setCurrentIndex(m->index(7, 0));
  w.window->ListenBar().OnPlay();
  EXPECT_EQ(w.Grid()->currentIndex().row(), 8);
  EXPECT_FALSE(failed.isEmpty());
}

// Closing the window (Ctrl+W, Esc, its frame) ends listening: nothing
// plays on unseen, and the log cut short is not heard.
TEST(LibraryListen, ClosingTheWindowStopsListening) {
  TestFolder folder("mv-liblisten");
  WriteBytes(folder.Path() / "card" / "a.wav", Varied(1));
  ListenWindow w(folder.Path());
  w.window->show();
  w.Grid()->setCurrentIndex(w.Grid()->model()->index(0, 0));
  w.window->ListenBar().OnPlay();
  ASSERT_TRUE(w.player.IsPlaying());
  w.window->close();
  EXPECT_FALSE(w.player.IsPlaying());
  EXPECT_EQ(w.Listener().CurrentState(), LibraryListener::State::Idle);
  w.RunOut();
  EXPECT_TRUE(w.Grid()->model()->index(0, kLibColHeard).data().toString().isEmpty());
}

// CLEAR ALL HEARD takes every mark of the library: it asks first, and No
// keeps them.
TEST(LibraryListen, ClearAllHeardAsksFirst) {
  TestFolder folder("mv-liblisten");
  WriteBytes(folder.Path() / "card" / "a.wav", Varied(1));
  ListenWindow w(folder.Path());
  QAbstractItemModel* m = w.Grid()->model();
  w.Grid()->setCurrentIndex(m->index(0, 0));
  w.window->ListenBar().OnPlay();
  w.RunOut();
  ASSERT_FALSE(m->index(0, kLibColHeard).data().toString().isEmpty());
  QStringList asked;
  bool answer = false;
  w.window->Confirm = [&](QWidget*, const QString& question) {
    asked << question;
    return answer;
  };
  QTest::mouseClick(w.L().ClearAllHeardButton, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_FALSE(m->index(0, kLibColHeard).data().toString().isEmpty());
  answer = true;
  QTest::mouseClick(w.L().ClearAllHeardButton, Qt::LeftButton);
  EXPECT_TRUE(m->index(0, kLibColHeard).data().toString().isEmpty());
}

// The program has one sound: the main window shows what the library plays,
// and its STOP or Esc stops it, its log not heard.
TEST(LibraryListen, EscInTheMainWindowStopsListening) {
  TestFolder folder("mv-liblisten");
  WriteBytes(folder.Path() / "card" / "a.wav", Varied(1));
  // The main window's library keeps its index in the test's folder.
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder.Path() / "data").string()));
  struct Restore {
    QByteArray value;
    ~Restore() { value.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", value); }
  } restore{dataHome};
  WindowFixture f;
  LibraryWindow& library = f.form->Library();
  QSignalSpy finished(&library, &LibraryWindow::IndexingFinished);
  library.ChooseFolder = [&](QWidget*) { return Q(folder.Path() / "card"); };
  library.OnAddFolder();
  ASSERT_TRUE(finished.wait(60000));
  library.Controls().Grid->setCurrentIndex(library.Controls().Grid->model()->index(0, 0));
  library.ListenBar().OnPlay();
  ASSERT_TRUE(f.player.IsPlaying());
  // The main window shows what plays, with STOP, in its status line's place.
  const MainControls& c = f.form->Controls();
  EXPECT_FALSE(c.LibraryPlayingLabel->isHidden());
  EXPECT_TRUE(c.LibraryPlayingLabel->text().startsWith(QStringLiteral("LIBRARY PLAYING: a.wav ")))
      << c.LibraryPlayingLabel->text().toStdString();
  EXPECT_FALSE(c.LibraryStopButton->isHidden());
  EXPECT_TRUE(c.StatusLabel->isHidden());
  library.ListenBar().Listener()->PauseResume();
  EXPECT_TRUE(c.LibraryPlayingLabel->text().startsWith(QStringLiteral("LIBRARY PAUSED: a.wav ")));
  QTest::mouseClick(c.LibraryStopButton, Qt::LeftButton);
  EXPECT_FALSE(f.player.IsPlaying());
  EXPECT_TRUE(c.LibraryPlayingLabel->isHidden());
  EXPECT_TRUE(c.LibraryStopButton->isHidden());
  EXPECT_FALSE(c.StatusLabel->isHidden());
  library.ListenBar().OnPlay();
  ASSERT_TRUE(f.player.IsPlaying());
  library.close();
  library.ShowInFront();
  library.ListenBar().OnPlay();
  ASSERT_TRUE(f.player.IsPlaying());
  f.form->OnEscape();
  EXPECT_FALSE(f.player.IsPlaying());
  LibraryListener& listener = *library.ListenBar().Listener();
  EXPECT_EQ(listener.CurrentState(), LibraryListener::State::Idle);
  f.player.SetPlayedMicroseconds(int64_t{1} << 40);
  listener.Poll();
  EXPECT_TRUE(library.Controls().Grid->model()->index(0, kLibColHeard).data().toString().isEmpty());
}

// EXPORT of a selection: a WAV per log (the clip the listener plays) into
// the folder picked, one joined WAV, and the rows as CSV.
TEST(LibraryListen, ExportsTheSelectedLogs) {
  TestFolder folder("mv-liblisten");
  WriteBytes(folder.Path() / "card" / "a.wav", Varied(1));
  WriteBytes(folder.Path() / "card" / "b.wav", Varied(2));
  ListenWindow w(folder.Path());
  QAbstractItemModel* m = w.Grid()->model();
  QItemSelectionModel* sel = w.Grid()->selectionModel();
  for (int row : {9, 2, 7})
    sel->select(m->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  LibraryExportActions& e = w.window->Export();
  const std::vector<LibraryHit> hits = e.SelectedHits();
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].Position, w.HitAt(2).Position);

  const fs::path out = folder.Path() / "out";
  fs::create_directories(out);
  WriteBytes(out / ClipFileName(hits[0]), {'k', 'e', 'e', 'p'});
  e.ChooseFolder = [&](QWidget*) { return Q(out); };
  e.OnClips();
  EXPECT_EQ(Slurp(out / ClipFileName(hits[0])), "keep");  // never replaced
  const std::string second = ClipFileName(hits[0]).substr(0, ClipFileName(hits[0]).size() - 4);
  const std::vector<uint8_t> a = SegmentOf(hits[0]), c = SegmentOf(hits[2]);
  EXPECT_EQ(Slurp(out / (second + " (2).wav")), std::string(a.begin(), a.end()));
  EXPECT_EQ(Slurp(out / ClipFileName(hits[2])), std::string(c.begin(), c.end()));
  EXPECT_TRUE(w.window->Controls().StatusLabel->text().startsWith(QStringLiteral("3 clips")));

  // The save dialogs propose a name from the logs' days and add the
  // extension, as the main window's do.
  FakeFileDialogs dialogs;
  e.SetDialogs(&dialogs);
  dialogs.QueueAnswer((out / "all.wav").string());
  e.OnJoined();
  EXPECT_EQ(Slurp(out / "all.wav"),
            JoinedSegments({SegmentOf(hits[0]), SegmentOf(hits[1]), SegmentOf(hits[2])}));
  dialogs.QueueAnswer((out / "sel.csv").string());
  e.OnCsv();
  ASSERT_EQ(dialogs.Calls().size(), 2u);
  // The selected logs lie on the recordings' two days.
  for (const auto& [call, name, extension] :
       {std::tuple{dialogs.Calls()[0], "joined 2024-02-02 to 2024-03-03.wav", ".wav"},
        std::tuple{dialogs.Calls()[1], "logs 2024-02-02 to 2024-03-03.csv", ".csv"}}) {
    EXPECT_EQ(call.request.initialFileName, name);
    EXPECT_EQ(call.request.defaultExtension, extension);
    EXPECT_TRUE(call.request.confirmOverwrite);
  }
  // With the NAME column the grid shows.
  std::string csv = LibraryCsvTitle(UserCharset(), true);
  for (const LibraryHit& h : hits) AppendLibraryCsvLine(csv, h, UserCharset(), true);
  EXPECT_EQ(Slurp(out / "sel.csv"), csv);
  EXPECT_NE(csv.find(",NAME\r\n"), std::string::npos);
}

// a.wav replaced by another recording of the same name after it was
// indexed: listening played the other's sound, and JOINED... cut it.
TEST(LibraryListen, ARecordingReplacedSinceItWasIndexedIsNeitherPlayedNorExported) {
  TestFolder folder("mv-liblisten");
  const fs::path a = folder.Path() / "card" / "a.wav";
  WriteBytes(a, Varied(1));
  WriteBytes(folder.Path() / "card" / "b.wav", Varied(2));
  ListenWindow w(folder.Path());
  QAbstractItemModel* m = w.Grid()->model();
  const auto time = fs::last_write_time(a);
  WriteBytes(a, Varied(5));
  fs::last_write_time(a, time);  // a copy that kept the time: only its content tells

  QSignalSpy failed(&w.Listener(), &LibraryListener::Failed);
  w.Grid()->setCurrentIndex(m->index(0, 0));
  w.window->ListenBar().OnPlay();
  EXPECT_EQ(w.Grid()->currentIndex().row(), 8);  // b.wav's first log
  ASSERT_FALSE(failed.isEmpty());
  EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("not the recording")));

  QItemSelectionModel* sel = w.Grid()->selectionModel();
  sel->clearSelection();
  for (int row : {1, 2, 9})
    sel->select(m->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  const fs::path out = folder.Path() / "out";
  fs::create_directories(out);
  LibraryExportActions& e = w.window->Export();
  FakeFileDialogs dialogs;
  e.SetDialogs(&dialogs);
  dialogs.QueueAnswer((out / "all.wav").string());
  e.OnJoined();
  EXPECT_TRUE(w.window->Controls().StatusLabel->text().startsWith(QStringLiteral("1 logs joined")))
      << w.window->Controls().StatusLabel->text().toStdString();
  e.ChooseFolder = [&](QWidget*) { return Q(out); };
  e.OnClips();
  EXPECT_TRUE(w.window->Controls().StatusLabel->text().startsWith(QStringLiteral("1 clips")));
}

}  // namespace
}  // namespace mv::testing
