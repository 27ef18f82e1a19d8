// The library window offscreen inside the real main window: a folder is
// added and indexed, the filters narrow the grid, and Enter opens the log
// in the main window, selected and playing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "LibraryRecordings.h"
#include "app/WindowFixture.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
#include "platform/qt/TextGrid.h"
#include "support/GridRows.h"
#include "view/LogFilter.h"

namespace mv::testing {
namespace {

struct Expected {
  int shown = 0, total = 0;
};

// What opening each recording in the main window with `filter` shows.
Expected PerFile(const std::vector<std::string>& paths, const LogFilter& filter,
                 std::optional<double> from = std::nullopt) {
  Expected e;
  for (const std::string& path : paths) {
    RecordingSession s;
    struct : SessionUi {
      void ShowMessage(const std::string&) override {}
      void ShowError(const std::string&) override {}
    } ui;
    const std::string bytes = Slurp(path);
    s.SetFilter(filter);
    s.OpenRecording(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), ui);
    e.total += s.LogCount();
    for (int row = 1; row <= s.ShownLogCount(); ++row)
      if (!from || s.LogInfo(s.LogAtRow(row)).StartTime >= *from) ++e.shown;
  }
  return e;
}

QString Count(const Expected& e) {
  return QStringLiteral("%1 / %2 log(s)").arg(e.shown).arg(e.total);
}

TEST(LibraryWindow, AddIndexFilterAndOpenInTheMainWindow) {
  WindowFixture f;
  const QString data = f.dir.filePath(QStringLiteral("data"));
  qputenv("XDG_DATA_HOME", data.toLocal8Bit());
  const fs::path card = fs::path(f.dir.path().toStdString()) / "card";
  const std::vector<std::string> paths = {card / "a.wav", card / "b" / "c.wav"};
  WriteBytes(paths[0], ModesRecording(6));
  WriteBytes(paths[1], Varied(3, true));

  f.form->show();
  f.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
  QTest::keyClick(f.form.get(), Qt::Key_L, Qt::ControlModifier);
  LibraryWindow& w = f.form->Library();
  ASSERT_TRUE(w.isVisible());
  EXPECT_TRUE(w.DatabasePath().startsWith(data));
  const LibraryControls& c = w.Controls();
  w.ChooseFolder = [&](QWidget*) { return QString::fromStdString(card.string()); };
  QTest::mouseClick(c.AddButton, Qt::LeftButton);
  EXPECT_EQ(w.Folders(), QStringList{QString::fromStdString(card.string())});

  QSignalSpy finished(&w, &LibraryWindow::IndexingFinished);
  QTest::mouseClick(c.ReindexButton, Qt::LeftButton);
  EXPECT_TRUE(w.Indexing());
  EXPECT_FALSE(c.ReindexButton->isEnabled());
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_TRUE(finished.at(0).at(0).toBool()) << c.StatusLabel->text().toStdString();
  EXPECT_FALSE(w.Indexing());
  EXPECT_EQ(c.StatusLabel->text().toStdString(),
            "2 recordings: 2 read, 0 unchanged, 0 refused, 0 stopped early, 0 dropped");
  EXPECT_EQ(c.CountLabel->text(), Count(PerFile(paths, LogFilter{})));

  // DMR and TETRA only, frequencies with "145.8".
  LogFilter filter;
  for (int i = 0; i < kModeFilterCount; ++i) {
    filter.Mode[i] = i == kModeBoxDmr || i == kModeBoxTetra;
    c.ModeBoxes[static_cast<size_t>(i)]->setChecked(filter.Mode[i]);
  }
  c.FreqAllCheckBox->setChecked(false);
  QTest::keyClicks(c.FreqEdit, "145.8");
  filter.FreqAll = false;
  filter.FreqText = "145.8";
  const Expected narrowed = PerFile(paths, filter);
  EXPECT_GT(narrowed.shown, 0);
  EXPECT_LT(narrowed.shown, narrowed.total);
  EXPECT_EQ(c.CountLabel->text(), Count(narrowed));
  // And a start no earlier than 2024/04/04 13:00:10.
  c.FromCheckBox->setChecked(true);
  c.FromEdit->setDateTime(QDateTime(QDate(2024, 4, 4), QTime(13, 0, 10)));
  const Expected dated = PerFile(paths, filter, RecDateTime(2024, 4, 4, 13, 0, 10));
  EXPECT_EQ(c.CountLabel->text(), Count(dated));
  c.FromCheckBox->setChecked(false);
  for (QCheckBox* box : c.ModeBoxes) box->setChecked(true);
  c.FreqAllCheckBox->setChecked(true);

  // Sorted by frequency, highest first: the file name column follows.
  QTableView* grid = c.Grid;
  grid->sortByColumn(LibraryColumnOf(kLogColFreq), Qt::DescendingOrder);
  const QAbstractItemModel* m = grid->model();
  ASSERT_GT(m->rowCount(), 3);
  for (int r = 1; r < m->rowCount(); ++r)
    EXPECT_GE(m->index(r - 1, LibraryColumnOf(kLogColFreq)).data().toString(),
              m->index(r, LibraryColumnOf(kLogColFreq)).data().toString());
  EXPECT_EQ(m->headerData(kLibColFile, Qt::Horizontal).toString(), QStringLiteral("FILE"));

  // The second row opens in the main window with its log selected.
  const QModelIndex pick = m->index(1, kLibColFile);
  const QString pickedFile = pick.data().toString();
  const QString pickedStart = m->index(1, LibraryColumnOf(kLogColStart)).data().toString();
  const QString pickedFreq = m->index(1, LibraryColumnOf(kLogColFreq)).data().toString();
  grid->setCurrentIndex(pick);
  // A filter of the main window that hides the log is switched off.
  f.form->Controls().ModeDMRCheckBox->setChecked(false);
  f.form->Controls().ModeAnalogueCheckBox->setChecked(false);
  const int playsBefore = f.player.PlayCount();
  QTest::keyClick(grid, Qt::Key_Return);
  RecordingSession& s = f.S();
  EXPECT_TRUE(QString::fromStdString(s.FileName()).endsWith(QStringLiteral("/") + pickedFile));
  const int row = f.C().LogGrid->SelectionTop();
  ASSERT_GE(row, 1);
  EXPECT_EQ(QString::fromLatin1(GridCell(s.LogRows(), kLogColStart, row)), pickedStart);
  EXPECT_EQ(QString::fromLatin1(GridCell(s.LogRows(), kLogColFreq, row)), pickedFreq);
  EXPECT_EQ(f.player.PlayCount(), playsBefore + 1);
  EXPECT_TRUE(f.messages.Errors().empty());

  // Removing the folder and indexing again empties the library.
  c.Folders->setCurrentRow(0);
  QTest::mouseClick(c.RemoveButton, Qt::LeftButton);
  QTest::mouseClick(c.ReindexButton, Qt::LeftButton);
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_EQ(c.CountLabel->text(), QStringLiteral("0 / 0 log(s)"));
}

}  // namespace
}  // namespace mv::testing
