// The library window as the daily tool: a card taken out stays offline,
// recordings with problems are listed, adding a folder indexes it, the
// status line leaves the layout alone, the keys and the window's place
// behave, the dates start at the library's own, columns sort by their
// numbers and stretch with the window.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QColor>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "FailingFileSystem.h"
#include "LibraryContent.h"
#include "LibraryRecordings.h"
#include "app/WindowFixture.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryProblemsDialog.h"
#include "library/qt/LibraryWindow.h"

namespace mv::testing {
namespace {

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// A library window of its own on `data`; each folder added waits for the
// run adding it starts.
struct DailyWindow {
  explicit DailyWindow(const QString& data, const QStringList& folders = {}) {
    App();
    window = std::make_unique<LibraryWindow>(data);
    for (const QString& f : folders) Add(f);
  }
  void Add(const QString& f) {
    QSignalSpy finished(window.get(), &LibraryWindow::IndexingFinished);
    window->ChooseFolder = [f](QWidget*) { return f; };
    window->OnAddFolder();
    EXPECT_TRUE(window->Indexing());
    EXPECT_TRUE(finished.wait(60000));
  }
  bool Reindex() {
    QSignalSpy finished(window.get(), &LibraryWindow::IndexingFinished);
    window->OnReindex();
    EXPECT_TRUE(finished.wait(60000));
    return !finished.isEmpty() && finished.at(0).at(0).toBool();
  }
  void Show() {
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  const LibraryControls& C() const { return window->Controls(); }
  std::unique_ptr<LibraryWindow> window;
};

// "2 dropped": RE-INDEX with the card taken out emptied the search of it.
TEST(LibraryWindowDaily, ACardTakenOutIsOfflineAndStaysSearchable) {
  TestFolder folder("mv-libdaily");
  const fs::path card = folder.Path() / "card";
  WriteBytes(card / "a.wav", Varied(1));
  WriteBytes(card / "b.wav", Varied(2));
  DailyWindow s(Q(folder.Path() / "data"), {Q(card)});
  const QString count = s.C().CountLabel->text();
  ASSERT_FALSE(count.startsWith(QStringLiteral("0 /")));
  fs::rename(card, folder.Path() / "out");
  ASSERT_TRUE(s.Reindex());
  EXPECT_EQ(s.C().StatusLabel->text(),
            QStringLiteral("0 recordings: 0 read, 0 unchanged, 0 refused, 0 stopped early, 0 "
                           "dropped, 2 offline"));
  EXPECT_EQ(s.C().CountLabel->text(), count);
  EXPECT_TRUE(s.C().Folders->item(0)->toolTip().startsWith(QStringLiteral("offline")));
  const QAbstractItemModel* m = s.C().Grid->model();
  EXPECT_EQ(m->index(0, kLibColStart).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_TRUE(m->index(0, kLibColFile)
                  .data(Qt::ToolTipRole)
                  .toString()
                  .endsWith(QStringLiteral("(offline)")));
  // Back in: nothing greyed, nothing read again.
  fs::rename(folder.Path() / "out", card);
  ASSERT_TRUE(s.Reindex());
  EXPECT_TRUE(s.C().StatusLabel->text().startsWith(QStringLiteral("2 recordings: 0 read, 2 unch")));
  EXPECT_EQ(s.C().Folders->item(0)->toolTip(), Q(card));  // the whole path, no longer offline
  EXPECT_FALSE(m->index(0, kLibColStart).data(Qt::ForegroundRole).isValid());
}

// A card taken out while the program ran was not grey when the window
// opened again; after a restart its folder was grey but its rows black
// until RE-INDEX. Whatever cannot be reached is grey as soon as it shows.
TEST(LibraryWindowDaily, ACardTakenOutIsGreyWithoutARun) {
  TestFolder folder("mv-libdaily");
  const fs::path card = folder.Path() / "card";
  WriteBytes(card / "a.wav", Varied(1));
  const QString data = Q(folder.Path() / "data");
  const auto grey = [](const DailyWindow& w) {
    const QAbstractItemModel* m = w.C().Grid->model();
    return m->rowCount() > 0 &&
           m->index(0, kLibColStart).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::gray) &&
           w.C().Folders->item(0)->toolTip().startsWith(QStringLiteral("offline"));
  };
  {
    DailyWindow s(data, {Q(card)});
    s.Show();
    EXPECT_FALSE(grey(s));
    EXPECT_FALSE(s.C().StatusLabel->text().isEmpty());  // what adding the folder read
    s.window->close();
    fs::rename(card, folder.Path() / "out");
    s.Show();  // opened again while the program runs
    EXPECT_TRUE(grey(s)) << "reopened";
    // The old message went with the closing (it stayed across close and open).
    EXPECT_TRUE(s.C().StatusLabel->text().isEmpty()) << s.C().StatusLabel->text().toStdString();
  }
  DailyWindow restarted(data);
  restarted.Show();
  EXPECT_TRUE(grey(restarted)) << "after a restart";
  fs::rename(folder.Path() / "out", card);
  restarted.window->close();
  restarted.Show();
  EXPECT_FALSE(
      restarted.C().Grid->model()->index(0, kLibColStart).data(Qt::ForegroundRole).isValid());
}

// A refused recording was counted "unchanged" by the next RE-INDEX and
// never named.
TEST(LibraryWindowDaily, RecordingsWithProblemsAreListedFromTheStatusLine) {
  TestFolder folder("mv-libdaily");
  const fs::path card = folder.Path() / "card";
  WriteBytes(card / "good.wav", Varied(1));
  RecordingBuilder refused = VariedBuilder(2);
  refused.Faults().RiffId = "RIFX";
  WriteBytes(card / "refused.wav", refused.Build());
  DailyWindow s(Q(folder.Path() / "data"), {Q(card)});
  for (int run = 0; run < 2; ++run) {
    EXPECT_FALSE(s.C().ProblemsLink->isHidden()) << run;
    EXPECT_TRUE(s.C().ProblemsLink->text().contains(QStringLiteral("1 recording(s) with problems")))
        << run;
    s.window->OnShowProblems();
    auto* dialog = qobject_cast<LibraryProblemsDialog*>(s.window->ProblemsDialog());
    ASSERT_TRUE(dialog);
    QTableWidget* t = dialog->Table();
    ASSERT_EQ(t->rowCount(), 1);
    EXPECT_EQ(t->item(0, LibraryProblemsDialog::kPathColumn)->text(), Q(card / "refused.wav"));
    EXPECT_EQ(t->item(0, LibraryProblemsDialog::kProblemColumn)->text(), QStringLiteral("refused"));
    EXPECT_FALSE(t->item(0, LibraryProblemsDialog::kMessageColumn)->text().isEmpty());
    dialog->close();
    ASSERT_TRUE(s.Reindex());
  }
}

// The summary widened the FOLDERS box, squeezing FREQUENCY and VARIOUS to
// 25-45 px, and moved the buttons between runs.
TEST(LibraryWindowDaily, TheStatusLineLeavesTheLayoutAlone) {
  TestFolder folder("mv-libdaily");
  const fs::path card = folder.Path() / "card";
  const fs::path deep = card / std::string(150, 'x') / std::string(150, 'y');
  WriteBytes(card / "a.wav", Varied(1));
  WriteBytes(deep / "b.wav", Varied(2));
  DailyWindow s(Q(folder.Path() / "data"), {Q(card)});
  s.window->resize(1100, 640);
  s.Show();
  QWidget* freqBox = s.C().FreqEdit->parentWidget();
  const QRect freq = freqBox->geometry();
  const QPoint add = s.C().AddButton->mapTo(s.window.get(), QPoint(0, 0));
  EXPECT_GE(freq.width(), 100);
  FailingFileSystem failing;
  failing.ListFailures[deep.string()] = {EACCES};
  s.window->SetFileSystem(&failing);
  ASSERT_TRUE(s.Reindex());
  QCoreApplication::processEvents();
  ASSERT_TRUE(s.C().StatusLabel->text().contains(Q(deep)));
  EXPECT_EQ(freqBox->geometry().width(), freq.width());
  EXPECT_EQ(s.C().AddButton->mapTo(s.window.get(), QPoint(0, 0)), add);
  s.window->SetFileSystem(nullptr);
}

TEST(LibraryWindowDaily, KeysTabEscapeAndCtrlW) {
  TestFolder folder("mv-libdaily");
  WriteBytes(folder.Path() / "card" / "a.wav", Varied(1));
  DailyWindow s(Q(folder.Path() / "data"), {Q(folder.Path() / "card")});
  s.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(s.window.get()));
  QTableView* grid = s.C().Grid;
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(0, 0));
  ASSERT_TRUE(grid->hasFocus());
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_FALSE(grid->hasFocus()) << "Tab stayed in the grid";
  for (const QKeyCombination key :
       {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
    s.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.window.get()));
    QTest::keyClick(s.window.get(), key.key(), key.keyboardModifiers());
    EXPECT_FALSE(s.window->isVisible()) << key.toCombined();
  }
}

QPushButton* LibraryButton(QWidget* form) {
  for (QPushButton* b : form->findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("LIBRARY")) return b;
  return nullptr;
}

// RENAME in the main window left the library's row under the old name: a
// result opened from the library said "Cannot open file" until RE-INDEX.
TEST(LibraryWindowDaily, ARenameThroughTheProgramMovesTheRecordingsRowMarksAndAll) {
  WindowFixture f;
  qputenv("XDG_DATA_HOME", f.dir.filePath(QStringLiteral("data")).toLocal8Bit());
  const fs::path card = fs::path(f.dir.path().toStdString()) / "card";
  fs::create_directories(card);
  WriteBytes(card / "REC0001.wav", Varied(1));
  LibraryWindow& w = f.form->Library();
  {
    QSignalSpy finished(&w, &LibraryWindow::IndexingFinished);
    w.ChooseFolder = [&](QWidget*) { return Q(card); };
    w.OnAddFolder();
    ASSERT_TRUE(finished.wait(60000));
  }
  const std::string db =
      PathFromQt(LibraryWindow::DatabaseIn(f.dir.filePath(QStringLiteral("data/moltravesco"))));
  std::vector<LibraryHit> hits =
      SearchLibrary(*OpenLibraryAt(db, LibraryDatabase::Access::ReadOnly), {});
  ASSERT_FALSE(hits.empty());
  const LibraryHitKey marked{hits[0].RecordingId, hits[0].Position};
  MarkLibraryHeard(*OpenLibraryAt(db, LibraryDatabase::Access::ReadWrite), std::span(&marked, 1),
                   true);

  ASSERT_TRUE(f.form->OpenFilePath((card / "REC0001.wav").string()));
  f.form->Controls().RenameFileEdit->setText(QStringLiteral("net 2024.03.01"));
  f.form->OnRename();
  const std::string renamed = (card / "net 2024.03.01.wav").string();
  ASSERT_TRUE(fs::exists(renamed));

  hits = SearchLibrary(*OpenLibraryAt(db, LibraryDatabase::Access::ReadOnly), {});
  ASSERT_FALSE(hits.empty());
  for (const LibraryHit& h : hits) EXPECT_EQ(h.Path, renamed);
  EXPECT_TRUE(hits[0].Heard);
  // A result opens the file under its new name.
  w.OpenLog(hits.back().Path, hits.back().Position);
  EXPECT_TRUE(f.messages.Errors().empty());
  EXPECT_EQ(f.S().FileName(), renamed);
}

// A minimised library stayed on the task bar whatever Ctrl+L or LIBRARY
// did; CLOSE in the main window left the program running behind it.
TEST(LibraryWindowDaily, TheMainWindowBringsItBackAndTakesItAlongWhenClosed) {
  WindowFixture f;
  qputenv("XDG_DATA_HOME", f.dir.filePath(QStringLiteral("data")).toLocal8Bit());
  f.form->show();
  f.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
  LibraryWindow& w = f.form->Library();
  for (int way = 0; way < 2; ++way) {
    w.show();
    w.showMinimized();
    ASSERT_TRUE(w.isMinimized());
    f.form->activateWindow();
    if (way == 0)
      QTest::keyClick(f.form.get(), Qt::Key_L, Qt::ControlModifier);
    else
      QTest::mouseClick(LibraryButton(f.form.get()), Qt::LeftButton);
    EXPECT_FALSE(w.isMinimized()) << way;
    EXPECT_TRUE(w.isVisible()) << way;
  }
  f.form->close();
  EXPECT_FALSE(w.isVisible());
}

// The window opened with its bottom off a 1000-px screen, and forgot where
// the user put it.
TEST(LibraryWindowDaily, ItsPlaceIsKeptAndFitsTheScreen) {
  TestFolder folder("mv-libdaily");
  const QString data = Q(folder.Path() / "data");
  QRect room;
  const auto fitsUpAndDown = [&](const QWidget& w) {
    return w.frameGeometry().top() >= room.top() && w.frameGeometry().bottom() <= room.bottom();
  };
  {
    DailyWindow s(data);
    s.Show();
    room = s.window->screen()->availableGeometry();
    EXPECT_TRUE(fitsUpAndDown(*s.window)) << "opened with its bottom off the screen";
    // Its first place leaves room for the title bar a window manager adds
    // above it (it opened at the screen's corner, its title bar off it).
    EXPECT_GE(s.window->geometry().top(), room.top() + 30);
    s.window->setGeometry(QRect(room.topLeft() + QPoint(0, 40), QSize(room.width(), 420)));
    s.window->close();
  }
  {
    DailyWindow s(data);
    EXPECT_EQ(s.window->geometry(),
              QRect(room.topLeft() + QPoint(0, 40), QSize(room.width(), 420)));
    // A place kept from a larger screen is brought within this one.
    s.window->setGeometry(QRect(room.topLeft(), room.size() * 2));
    s.window->close();
  }
  DailyWindow s(data);
  s.Show();
  EXPECT_TRUE(fitsUpAndDown(*s.window));
  EXPECT_LE(s.window->height(), room.height());
}

// The dates offered 2000-2099 and the calendar opened on December 2099.
TEST(LibraryWindowDaily, TheDatesStartAtTheLibrarysFirstAndLastDay) {
  TestFolder folder("mv-libdaily");
  WriteBytes(folder.Path() / "card" / "a.wav", Varied(1));  // from 2024/02/02
  WriteBytes(folder.Path() / "card" / "b.wav", Varied(2));  // from 2024/03/03
  DailyWindow s(Q(folder.Path() / "data"), {Q(folder.Path() / "card")});
  EXPECT_EQ(s.C().FromEdit->dateTime(), QDateTime(QDate(2024, 2, 2), QTime(0, 0, 0)));
  EXPECT_EQ(s.C().ToEdit->dateTime(), QDateTime(QDate(2024, 3, 3), QTime(23, 59, 59)));
  EXPECT_EQ(s.C().ToEdit->calendarWidget()->monthShown(), 3);
  EXPECT_EQ(s.C().ToEdit->calendarWidget()->yearShown(), 2024);
  // A date the user set stays when the library changes.
  s.C().ToCheckBox->setChecked(true);
  s.C().ToEdit->setDateTime(QDateTime(QDate(2024, 2, 20), QTime(12, 0, 0)));
  WriteBytes(folder.Path() / "card" / "c.wav", Varied(5));
  ASSERT_TRUE(s.Reindex());
  EXPECT_EQ(s.C().ToEdit->dateTime(), QDateTime(QDate(2024, 2, 20), QTime(12, 0, 0)));
}

int Seconds(const QString& duration) {
  const QStringList parts = duration.split(QLatin1Char(':'));
  return parts.size() == 2 ? parts[0].toInt() * 60 + parts[1].toInt() : -1;
}

// Columns: DURATION and FOLDER beside the log's, sorted by a header click
// by their numbers, and spread over the grid as the window grows.
TEST(LibraryWindowDaily, ColumnsSortByTheirNumbersAndStretchWithTheWindow) {
  TestFolder folder("mv-libdaily");
  const fs::path card = folder.Path() / "card";
  WriteBytes(card / "a.wav", Varied(1));
  WriteBytes(card / "sub" / "b.wav", Varied(2));
  DailyWindow s(Q(folder.Path() / "data"), {Q(card)});
  s.window->resize(900, 600);
  s.Show();
  QTableView* grid = s.C().Grid;
  const QAbstractItemModel* m = grid->model();
  EXPECT_EQ(m->headerData(kLibColDuration, Qt::Horizontal).toString(), QStringLiteral("DURATION"));
  EXPECT_EQ(m->headerData(kLibColFolder, Qt::Horizontal).toString(), QStringLiteral("FOLDER"));
  EXPECT_EQ(m->index(0, kLibColFolder).data().toString(), QStringLiteral("card"));
  EXPECT_EQ(m->index(0, kLibColFile).data(Qt::ToolTipRole).toString(), Q(card / "a.wav"));

  QHeaderView* header = grid->horizontalHeader();
  struct Column {
    int col;
    std::function<double(const QString&)> value;
  };
  const Column kColumns[] = {
      {kLibColDuration, [](const QString& t) { return double(Seconds(t)); }},
      {LibraryColumnOf(kLogColLevel), [](const QString& t) { return t.toDouble(); }},
      {LibraryColumnOf(kLogColAudioStart), [](const QString& t) { return t.toDouble(); }},
  };
  for (const Column& c : kColumns) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c.col) + 5, 5));
    ASSERT_EQ(header->sortIndicatorSection(), c.col);
    const bool up = header->sortIndicatorOrder() == Qt::AscendingOrder;
    for (int r = 1; r < m->rowCount(); ++r) {
      const double a = c.value(m->index(r - 1, c.col).data().toString());
      const double b = c.value(m->index(r, c.col).data().toString());
      EXPECT_TRUE(up ? a <= b : a >= b) << c.col << " row " << r;
    }
  }
  // At 1198 pixels values and titles were cut ("0437.58…", "FREQ. (MHz",
  // ".EVEL"): every column of values of a fixed form keeps room for its
  // widest value and its title, and the columns of free text take what
  // the window gains.
  s.window->resize(1198, 600);
  QCoreApplication::processEvents();
  const auto fits = [&](int col) {
    const QString title = m->headerData(col, Qt::Horizontal).toString();
    const int need =
        std::max(grid->fontMetrics().horizontalAdvance(LibraryLogModel::WidestValue(col)),
                 header->fontMetrics().horizontalAdvance(title));
    return header->sectionSize(col) > need;
  };
  for (int col = 0; col < kLibColCount; ++col)
    if (!LibraryLogModel::WidestValue(col).isEmpty()) {
      EXPECT_TRUE(fits(col)) << col;
    }
  const int freq = header->sectionSize(LibraryColumnOf(kLogColFreq));
  const int file = header->sectionSize(kLibColFile);
  s.window->resize(1500, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(header->sectionSize(LibraryColumnOf(kLogColFreq)), freq);
  EXPECT_GT(header->sectionSize(kLibColFile), file);
}

}  // namespace
}  // namespace mv::testing
