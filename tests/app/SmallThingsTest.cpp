// The small things a first look found: labels named for the programmer,
// texts without a word of what they are, columns that did not follow the
// window, feedback that was missing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "WindowFixture.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/MainToolTips.h"
#include "app/qt/RecordWindow.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/TextGrid.h"
#include "platform/qt/TextGridModel.h"
#include "support/QtTexts.h"
#include "view/LogGridText.h"

using namespace mv;
using namespace mv::testing;

TEST(SmallThings, RecordWindowLabelsSayNothingWithoutAFileAndWhatTheyAreWithOne) {
  WindowFixture f;
  RecordWindow& raw = f.form->Records();
  EXPECT_EQ(raw.WavSizeLabel->text(), "");
  EXPECT_EQ(raw.RawCountLabel->text(), "");
  f.Open(f.Write("a.wav", ModesRecording(2)));
  EXPECT_EQ(raw.RawCountLabel->text(), QString::number(f.S().RawCount()));
  EXPECT_TRUE(raw.WavSizeLabel->toolTip().contains("length"))
      << raw.WavSizeLabel->toolTip().toStdString();
  EXPECT_TRUE(raw.RawCountLabel->toolTip().contains("records"));
}

TEST(SmallThings, EveryFilterControlAndLibrarySayWhatTheyDo) {
  WindowFixture f;
  const MainControls& c = f.C();
  for (QCheckBox* box : c.ModeBoxes())
    EXPECT_FALSE(box->toolTip().isEmpty()) << box->text().toStdString();
  // The boxes name the receive modes they admit, as the MODE column shows them.
  const struct {
    QCheckBox* box;
    std::vector<const char*> modes;
  } covered[] = {
      {c.ModeAnalogueCheckBox, {"NFM", "WFM", "AM", "USB", "LSB", "CW"}},
      {c.ModeTetraCheckBox, {"T-DM", "T-TC"}},
      {c.ModeDCRCheckBox, {"DCR/NXDN"}},
      {c.ModeDMRCheckBox, {"DMR"}},
  };
  for (const auto& k : covered)
    for (const char* mode : k.modes)
      EXPECT_TRUE(k.box->toolTip().contains(QString::fromLatin1(mode)))
          << k.box->toolTip().toStdString() << " " << mode;
  for (QWidget* w :
       {static_cast<QWidget*>(c.ModeAllONButton), static_cast<QWidget*>(c.ModeAllOFFButton),
        static_cast<QWidget*>(c.CodeEdit), static_cast<QWidget*>(c.CodeAllCheckBox)})
    EXPECT_FALSE(w->toolTip().isEmpty()) << w->metaObject()->className();
  QPushButton* library = nullptr;
  for (QPushButton* b : f.form->findChildren<QPushButton*>())
    if (b->text() == "LIBRARY") library = b;
  ASSERT_NE(library, nullptr);
  EXPECT_FALSE(library->toolTip().isEmpty());
}

TEST(SmallThings, TheVariousColumnTakesWhatTheWindowGains) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(3)));
  f.form->show();
  TextGrid& grid = *f.C().LogGrid;
  const auto used = [&grid] {
    int sum = 0;
    for (int col = 0; col < grid.ColCount(); ++col) sum += grid.ColWidth(col);
    return sum;
  };
  QApplication::processEvents();
  const int before = grid.ColWidth(kLogColVarious);
  EXPECT_GE(used(), grid.viewport()->width() - 1);
  f.form->resize(f.form->width() + 200, f.form->height());
  QApplication::processEvents();
  EXPECT_EQ(grid.ColWidth(kLogColVarious), before + 200);
  EXPECT_GE(used(), grid.viewport()->width() - 1);
}

TEST(SmallThings, AFilteredGridShowsItsRowsAndAnEmptyOneNoRow) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(31)));
  f.form->show();
  QApplication::processEvents();
  TextGrid& grid = *f.C().LogGrid;
  grid.SetSelection(31, 31);
  QApplication::processEvents();
  ASSERT_GT(grid.verticalScrollBar()->value(), 0);
  // Only the NFM logs: 6 of 31, all in view from the top.
  f.form->OnAllModesOff();
  f.C().ModeAnalogueCheckBox->setChecked(true);
  QApplication::processEvents();
  EXPECT_EQ(f.C().CountLabel->text().left(8), "11 / 31 ");
  EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
  EXPECT_EQ(grid.rowAt(0), 0);
  // Nothing shown: no row selected or current.
  f.form->OnAllModesOff();
  QApplication::processEvents();
  EXPECT_EQ(grid.Model()->rowCount(), 0);
  EXPECT_FALSE(grid.currentIndex().isValid());
  EXPECT_TRUE(grid.selectionModel()->selectedIndexes().isEmpty());
}

TEST(SmallThings, GridNotesShowRecStartApart) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(2)));
  TextGrid& grid = *f.C().LogGrid;
  const QString first = grid.Text(kLogColVarious, 1);
  if (first.startsWith("Rec Start") && first.size() > 9) {
    const QModelIndex cell = grid.Model()->index(0, kLogColVarious);
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), "Rec Start | " + first.mid(9));
  }
  // The text itself stays as the receiver's list has it.
  EXPECT_TRUE(first.startsWith("Rec Start")) << first.toStdString();
  EXPECT_TRUE(grid.Model()->index(1, kLogColVarious).data(Qt::ToolTipRole).toString().isEmpty());
}

TEST(SmallThings, ExportSaysWhatItWroteAndProposesAName) {
  WindowFixture f;
  f.Open(f.Write("REC0007_x.wav", ModesRecording(4)));
  f.dialogs.QueueAnswer(PathFromQt(f.dir.filePath("out.csv")));
  f.C().TextWriteButton->click();
  ASSERT_FALSE(f.dialogs.Calls().empty());
  EXPECT_EQ(Q(f.dialogs.Calls().back().request.initialFileName),
            f.dir.filePath("REC0007_x_logs.csv"));
  const QString status = f.C().StatusLabel->text();
  EXPECT_TRUE(status.contains("4 logs")) << status.toStdString();
  EXPECT_TRUE(status.contains(f.dir.filePath("out.csv"))) << status.toStdString();
  // A cancelled export says nothing new.
  f.C().TextWriteButton->click();
  EXPECT_EQ(f.C().StatusLabel->text(), status);
  // Another recording: the line no longer speaks of the last one's file.
  f.Open(f.Write("REC0008_y.wav", ModesRecording(2)));
  EXPECT_TRUE(f.C().StatusLabel->text().isEmpty());
}
