// The library window against what goes wrong: a file name that is not
// UTF-8, a damaged index, folders that cannot be read, closing while it
// indexes, a million matching logs, and the library's old place.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include "FailingFileSystem.h"
#include "LibraryContent.h"
#include "LibraryRecordings.h"
#include "app/WindowFixture.h"
#include "library/qt/LibraryLocation.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
#include "platform/qt/TextGrid.h"
#include "sys/FileLock.h"

namespace mv::testing {
namespace {

// A library window of its own on `data`, with `folders`.
struct StandaloneWindow {
  explicit StandaloneWindow(const QString& data, const QStringList& folders = {}) {
    App();
    window = std::make_unique<LibraryWindow>(data);
    for (const QString& f : folders) {
      window->ChooseFolder = [f](QWidget*) { return f; };
      window->OnAddFolder();
    }
  }
  // Clicks `button` and waits for the run to end; its `ok`.
  bool RunJob(QPushButton* button) {
    QSignalSpy finished(window.get(), &LibraryWindow::IndexingFinished);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(finished.wait(60000));
    return !finished.isEmpty() && finished.at(0).at(0).toBool();
  }
  const LibraryControls& C() const { return window->Controls(); }
  std::unique_ptr<LibraryWindow> window;
};

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// The library listed "bad\xffname.wav", and a double click failed with
// "No such file or directory": the path went through a QString.
TEST(LibraryWindowFaults, ANameThatIsNotUtf8OpensInTheMainWindow) {
  WindowFixture f;
  const QString data = f.dir.filePath(QStringLiteral("data"));
  qputenv("XDG_DATA_HOME", data.toLocal8Bit());
  const fs::path card = fs::path(f.dir.path().toStdString()) / "card";
  const std::string bad = (card / "bad\xffname.wav").string();
  WriteBytes(bad, ModesRecording(3));
  LibraryWindow& w = f.form->Library();
  w.ChooseFolder = [&](QWidget*) { return Q(card); };
  w.OnAddFolder();
  QSignalSpy finished(&w, &LibraryWindow::IndexingFinished);
  w.OnReindex();
  ASSERT_TRUE(finished.wait(60000));
  QTableView* grid = w.Controls().Grid;
  ASSERT_GE(grid->model()->rowCount(), 1);
  // On screen a replacement character; underneath the bytes.
  EXPECT_TRUE(grid->model()->index(0, kLibColFile).data().toString().contains(QChar(0xFFFD)));
  grid->setCurrentIndex(grid->model()->index(0, kLibColFile));
  w.OpenCurrentLog();
  EXPECT_EQ(f.S().FileName(), bad);
  EXPECT_TRUE(f.messages.Errors().empty());
  fs::remove_all(card);  // QTemporaryDir cannot name it to remove it
}

// After one garbled page "--index" said "6 unchanged" and every search
// failed; the window now says what is wrong and REBUILD mends it.
TEST(LibraryWindowFaults, ADamagedIndexIsReportedAndRebuilt) {
  TestFolder folder("mv-libwin");
  const fs::path card = folder.Path() / "card";
  WriteBytes(card / "a.wav", Varied(1));
  WriteBytes(card / "b.wav", Varied(2, true));
  const QString data = Q(folder.Path() / "data");
  StandaloneWindow s(data, {Q(card)});
  ASSERT_TRUE(s.RunJob(s.C().ReindexButton));
  const QString whole = s.C().CountLabel->text();

  GarbleLogsPage(s.window->DatabasePath().toStdString());
  s.window->Refresh();
  EXPECT_TRUE(s.C().StatusLabel->text().contains(QStringLiteral("damaged")))
      << s.C().StatusLabel->text().toStdString();
  EXPECT_FALSE(s.RunJob(s.C().ReindexButton));
  EXPECT_TRUE(s.C().StatusLabel->text().contains(QStringLiteral("it is damaged")))
      << s.C().StatusLabel->text().toStdString();
  EXPECT_TRUE(s.C().StatusLabel->text().contains(QStringLiteral("REBUILD")));

  ASSERT_TRUE(s.RunJob(s.C().RebuildButton)) << s.C().StatusLabel->text().toStdString();
  EXPECT_EQ(s.C().StatusLabel->text(),
            QStringLiteral("Rebuilt: 2 recordings: 2 read, 0 unchanged, 0 refused, 0 stopped "
                           "early, 0 dropped"));
  EXPECT_EQ(s.C().CountLabel->text(), whole);
}

TEST(LibraryWindowFaults, FoldersThatCannotBeReadAreShownAndTheirRecordingsKept) {
  TestFolder folder("mv-libwin");
  const fs::path card = folder.Path() / "card";
  WriteBytes(card / "a.wav", Varied(1));
  WriteBytes(card / "sub" / "b.wav", Varied(2));
  StandaloneWindow s(Q(folder.Path() / "data"), {Q(card)});
  ASSERT_TRUE(s.RunJob(s.C().ReindexButton));
  FailingFileSystem failing;
  failing.ListFailures[(card / "sub").string()] = {EACCES};
  s.window->SetFileSystem(&failing);
  ASSERT_TRUE(s.RunJob(s.C().ReindexButton));
  EXPECT_EQ(s.C().StatusLabel->text(),
            QStringLiteral("1 recordings: 0 read, 1 unchanged, 0 refused, 0 stopped early, 0 "
                           "dropped, 1 not checked, 1 path(s) could not be read\n") +
                Q(card / "sub") + QStringLiteral(": Permission denied"));
  EXPECT_TRUE(s.C().CountLabel->text().endsWith(QStringLiteral(" log(s)")));
  EXPECT_FALSE(s.C().CountLabel->text().startsWith(QStringLiteral("0 /")));
  s.window->SetFileSystem(nullptr);
}

// "Indexing: 11999 of 12000" stayed, CANCEL did nothing and after CLOSE
// the program waited for ever. Closing cancels; taking the window down
// waits only for the recordings under way.
TEST(LibraryWindowFaults, ClosingTheWindowEndsIndexing) {
  TestFolder folder("mv-libwin");
  const fs::path card = folder.Path() / "card";
  WriteBytes(folder.Path() / "one.wav", Varied(1));
  fs::create_directories(card);
  for (int i = 0; i < 60; ++i)
    fs::create_hard_link(folder.Path() / "one.wav",
                         card / ("r" + std::to_string(100 + i) + ".wav"));
  FailingFileSystem slow;
  slow.ReadDelay = std::chrono::milliseconds(30);
  StandaloneWindow s(Q(folder.Path() / "data"), {Q(card)});
  s.window->SetFileSystem(&slow);
  s.window->show();
  QSignalSpy finished(s.window.get(), &LibraryWindow::IndexingFinished);
  s.window->OnReindex();
  ASSERT_TRUE(s.window->Indexing());
  s.window->close();
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_TRUE(s.C().StatusLabel->text().endsWith(QStringLiteral("(cancelled)")))
      << s.C().StatusLabel->text().toStdString();
  EXPECT_FALSE(s.C().StatusLabel->text().startsWith(QStringLiteral("60 recordings: 60 read")));
  // Taken down in the middle of a run: it returns.
  s.window->OnReindex();
  ASSERT_TRUE(s.window->Indexing());
  s.window.reset();
}

// RE-INDEX while the companion rebuilt the same library stored logs that
// the rebuild's copy then replaced: the window now waits, and says so.
TEST(LibraryWindowFaults, ReindexWaitsWhileAnotherProgramWritesTheLibrary) {
  TestFolder folder("mv-libwin");
  const fs::path card = folder.Path() / "card";
  const fs::path data = folder.Path() / "data";
  WriteBytes(card / "a.wav", Varied(1));
  fs::create_directories(data);
  FileLock other;  // what a rebuild in another process holds
  int error = 0;
  ASSERT_EQ(other.TryTake(data.string(), error), FileLockOutcome::Taken) << error;
  StandaloneWindow s(Q(data));
  QSignalSpy finished(s.window.get(), &LibraryWindow::IndexingFinished);
  s.window->ChooseFolder = [&](QWidget*) { return Q(card); };
  s.window->OnAddFolder();
  QTRY_VERIFY_WITH_TIMEOUT(s.C().StatusLabel->text().startsWith(QStringLiteral("Waiting")), 60000);
  EXPECT_TRUE(finished.isEmpty());
  EXPECT_FALSE(fs::exists(data / "library.db"));
  other.Release();
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  EXPECT_GT(s.C().Grid->model()->rowCount(), 0);
}

// 1,008,200 matching logs took the window from 42 to 516 MB: every hit
// was held. Rows now come a batch at a time as the grid is scrolled.
TEST(LibraryWindowFaults, MatchingLogsComeAsTheGridIsScrolledAndSortByTheirNumbers) {
  TestFolder folder("mv-libwin");
  const fs::path data = folder.Path() / "data";
  fs::create_directories(data);
  std::vector<TLogInfo> logs = MadeLogs(2500);
  MakeLibrary((data / "library.db").string(),
              {MadeRecording("/card/a.wav", logs), MadeRecording("/card/b.wav", MadeLogs(500, 3))});
  StandaloneWindow s(Q(data));
  QTableView* grid = s.C().Grid;
  QAbstractItemModel* m = grid->model();
  EXPECT_EQ(s.C().CountLabel->text(), QStringLiteral("3000 / 3000 log(s)"));
  EXPECT_EQ(m->rowCount(), static_cast<int>(LibraryLogModel::kBatchRows));
  EXPECT_TRUE(m->canFetchMore({}));
  while (m->canFetchMore({})) m->fetchMore({});
  EXPECT_EQ(m->rowCount(), 3000);
  // A MODE click starts again with the first batch.
  s.C().ModeBoxes[kModeBoxDmr]->setChecked(false);
  EXPECT_EQ(m->rowCount(), static_cast<int>(LibraryLogModel::kBatchRows));

  // LEVEL sorted by the numbers: -5 dBm after -100 dBm.
  s.C().ModeBoxes[kModeBoxDmr]->setChecked(true);
  grid->sortByColumn(LibraryColumnOf(kLogColLevel), Qt::AscendingOrder);
  std::vector<int32_t> levels;
  for (const TLogInfo& l : logs) levels.push_back(l.Level);
  for (const TLogInfo& l : MadeLogs(500, 3)) levels.push_back(l.Level);
  std::sort(levels.begin(), levels.end());
  for (int row : {0, 1, 500, 999}) {
    const QString text = m->index(row, LibraryColumnOf(kLogColLevel)).data().toString();
    EXPECT_EQ(text.toStdString(), LevelText(levels[static_cast<size_t>(row)])) << row;
  }
}

TEST(LibraryWindowFaults, TheLibraryLivesWhereTheReadmeSaysAndMovesThereFromTheOldPlace) {
  TestFolder folder("mv-libwin");
  const QString data = Q(folder.Path());
  qputenv("XDG_DATA_HOME", data.toLocal8Bit());
  const QString app = QCoreApplication::applicationName();
  const QString org = QCoreApplication::organizationName();
  QCoreApplication::setApplicationName(QStringLiteral("moltravesco"));
  QCoreApplication::setOrganizationName(QStringLiteral("moltravesco"));
  const fs::path old = folder.Path() / "moltravesco" / "moltravesco";
  WriteBytes(old / "library.db", {'d', 'b'});
  WriteBytes(old / "library.ini", {'[', ']'});
  const QString where = LibraryDataFolder();
  QCoreApplication::setApplicationName(app);
  QCoreApplication::setOrganizationName(org);
  EXPECT_EQ(where, data + QStringLiteral("/moltravesco"));
  EXPECT_EQ(Slurp(folder.Path() / "moltravesco" / "library.db"), "db");
  EXPECT_EQ(Slurp(folder.Path() / "moltravesco" / "library.ini"), "[]");
  EXPECT_FALSE(fs::exists(old / "library.db"));
  // One already in the new place is never overwritten.
  WriteBytes(old / "library.db", {'o', 'l', 'd'});
  QCoreApplication::setApplicationName(QStringLiteral("moltravesco"));
  QCoreApplication::setOrganizationName(QStringLiteral("moltravesco"));
  LibraryDataFolder();
  QCoreApplication::setApplicationName(app);
  QCoreApplication::setOrganizationName(org);
  EXPECT_EQ(Slurp(folder.Path() / "moltravesco" / "library.db"), "db");
}

}  // namespace
}  // namespace mv::testing
