#include "platform/qt/TextGrid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <string>

#include "QtPrinters.h"
#include "platform/qt/TextGridModel.h"
#include "testing/GridCells.h"
#include "testing/GridCellsRows.h"

namespace mv {
namespace {

struct OwnedCells {
  OwnedCells(int cols, int rows, int fixedRows) : cells(cols, rows), shown(cells, fixedRows) {}
  GridCells cells;
  GridCellsRows shown;
};

// A grid over cells of its own, which the tests fill.
class CellsGrid : private OwnedCells, public TextGrid {
 public:
  CellsGrid(int cols, int rows, int fixedRows, int fixedCols, QWidget* parent = nullptr)
      : OwnedCells(cols, rows, fixedRows), TextGrid(shown, fixedRows, fixedCols, parent) {}
  GridCells& Cells() { return cells; }
};

constexpr int kRowHeight = 19;

std::string CellText(int col, int row) {
  return "r" + std::to_string(row) + "c" + std::to_string(col);
}

// A grid shown offscreen with known sizes, filled with "r<row>c<col>" texts.
struct ShownGrid {
  ShownGrid(int cols, int rows, int fixedCols, bool range) : grid(cols, rows, 1, fixedCols) {
    grid.resize(420, 300);
    grid.SetDefaultRowHeight(kRowHeight);
    for (int c = 0; c < cols; ++c) grid.SetColWidth(c, 100);
    grid.SetRangeSelect(range);
    grid.BeginUpdate();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) grid.Cells().SetCell(c, r, CellText(c, r));
    grid.EndUpdate();
    grid.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }

  // Centre of a cell of grid row `row` (>= 1) in the main view's viewport.
  QPoint At(int row, int col = 1) const {
    return grid.visualRect(grid.Model()->index(row - 1, col)).center();
  }
  void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, At(row));
  }
  std::pair<int, int> Selection() const { return {grid.SelectionTop(), grid.SelectionBottom()}; }

  CellsGrid grid;
};

TEST(TextGrid, BulkFillOfTwentyThousandRowsIsOneResetAndHeaderRowIsNoDataRow) {
  CellsGrid grid(10, 1000, 1, 1);
  TextGridModel* model = grid.Model();
  QSignalSpy resets(model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
  QSignalSpy layouts(model, &QAbstractItemModel::layoutChanged);

  // The way the record list fills: rows written one by one, the row count
  // raised in steps, then trimmed; a nested update inside does nothing.
  grid.BeginUpdate();
  for (int c = 0; c < 10; ++c) grid.Cells().SetCell(c, 0, "title" + std::to_string(c));
  for (int r = 1; r <= 20000; ++r) {
    for (int c = 0; c < 10; ++c) grid.Cells().SetCell(c, r, CellText(c, r));
    grid.Cells().SetObject(r, r * 3);
    if (r >= grid.Cells().RowCount() - 10) grid.Cells().SetRowCount(grid.Cells().RowCount() + 200);
    if (r == 5000) {
      grid.BeginUpdate();
      grid.EndUpdate();
      grid.Refresh();
      EXPECT_EQ(resets.count(), 0);
    }
  }
  grid.Cells().SetRowCount(20001);
  EXPECT_EQ(model->rowCount(), 999);  // unchanged until the update ends
  grid.EndUpdate();

  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(layouts.count(), 0);
  EXPECT_EQ(model->rowCount(), 20000);
  EXPECT_EQ(grid.verticalHeader()->count(), 20000);
  EXPECT_EQ(grid.FrozenView()->verticalHeader()->count(), 20000);

  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("title3"));
  EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("r1c0"));
  EXPECT_EQ(model->index(19999, 9).data().toString(), QStringLiteral("r20000c9"));
  EXPECT_EQ(grid.Cells().Object(20000), 60000);
  EXPECT_EQ(grid.rowHeight(19999), grid.DefaultRowHeight());
}

TEST(TextGrid, WithoutFixedRowEveryRowIsADataRowAndNoHeaderShows) {
  CellsGrid grid(3, 4, 0, 0);
  grid.Cells().SetCell(1, 0, "first");
  grid.Refresh();
  EXPECT_EQ(grid.Model()->rowCount(), 4);
  EXPECT_EQ(grid.Model()->index(0, 1).data().toString(), QStringLiteral("first"));
  EXPECT_FALSE(grid.Model()->headerData(1, Qt::Horizontal).isValid());
  EXPECT_TRUE(grid.horizontalHeader()->isHidden());
  EXPECT_EQ(grid.SelectionTop(), 0);
  EXPECT_EQ(grid.CellRect(1, 0).top(), 0);
}

TEST(TextGrid, CellBytesShowAsLatin1CharactersWithZeroBytesKept) {
  CellsGrid grid(2, 3, 1, 0);
  grid.Cells().SetCell(0, 0, std::string("T\xE9t\0e", 5));
  grid.Cells().SetCell(1, 2, std::string("\0A\xFF", 3));
  const QString header = grid.Model()->headerData(0, Qt::Horizontal).toString();
  const QString cell = grid.Model()->index(1, 1).data().toString();
  EXPECT_EQ(header, QString::fromUtf16(u"T\u00E9t\u0000e", 5));
  ASSERT_EQ(cell.size(), 3);
  EXPECT_EQ(cell[0], QChar(0));
  EXPECT_EQ(cell[1], QChar(u'A'));
  EXPECT_EQ(cell[2], QChar(0xFF));
}

TEST(TextGrid, RangeModeSelectsRunsByProgramClickShiftClickAndShiftArrow) {
  ShownGrid shown(4, 30, 0, true);
  EXPECT_EQ(shown.Selection(), std::make_pair(1, 1));  // like a classic grid before any choice

  shown.grid.SetSelection(5, 3);
  EXPECT_EQ(shown.Selection(), std::make_pair(3, 5));
  shown.grid.SetSelection(27, 99);
  EXPECT_EQ(shown.Selection(), std::make_pair(27, 29));

  shown.grid.scrollToTop();
  shown.Click(2);
  EXPECT_EQ(shown.Selection(), std::make_pair(2, 2));
  shown.Click(6, Qt::ShiftModifier);
  EXPECT_EQ(shown.Selection(), std::make_pair(2, 6));
  shown.Click(4, Qt::ShiftModifier);
  EXPECT_EQ(shown.Selection(), std::make_pair(2, 4));
  QTest::keyClick(&shown.grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(shown.Selection(), std::make_pair(2, 5));

  QSignalSpy changes(&shown.grid, &TextGrid::SelectionChanged);
  shown.Click(8);
  EXPECT_EQ(shown.Selection(), std::make_pair(8, 8));
  EXPECT_GE(changes.count(), 1);

  QTest::mousePress(shown.grid.viewport(), Qt::LeftButton, Qt::NoModifier, shown.At(3));
  QTest::mouseMove(shown.grid.viewport(), shown.At(7));
  QTest::mouseRelease(shown.grid.viewport(), Qt::LeftButton, Qt::NoModifier, shown.At(7));
  EXPECT_EQ(shown.Selection(), std::make_pair(3, 7));

  shown.grid.SetRangeSelect(false);  // a run collapses to its top row
  EXPECT_EQ(shown.Selection(), std::make_pair(3, 3));
}

TEST(TextGrid, SingleRowModeNeverSelectsMoreOrLessThanOneRow) {
  ShownGrid shown(4, 30, 0, false);
  shown.grid.SetSelection(3, 9);
  EXPECT_EQ(shown.Selection(), std::make_pair(3, 3));
  shown.grid.scrollToTop();

  shown.Click(2);
  shown.Click(6, Qt::ShiftModifier);
  EXPECT_EQ(shown.Selection(), std::make_pair(6, 6));
  shown.Click(6, Qt::ControlModifier);  // would deselect in a plain Qt view
  EXPECT_EQ(shown.Selection(), std::make_pair(6, 6));
  QTest::keyClick(&shown.grid, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(shown.Selection(), std::make_pair(6, 6));
  QTest::keyClick(&shown.grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(shown.Selection(), std::make_pair(7, 7));
  QTest::keyClick(&shown.grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(shown.Selection(), std::make_pair(7, 7));

  // Past the last row: nothing changes.
  shown.grid.Cells().SetRowCount(4);
  shown.grid.Refresh();
  const QPoint below = shown.At(3) + QPoint(0, 3 * kRowHeight);
  QTest::mouseClick(shown.grid.viewport(), Qt::LeftButton, Qt::NoModifier, below);
  EXPECT_EQ(shown.Selection(), std::make_pair(3, 3));
}

TEST(TextGrid, RefreshKeepsTheSelectedRowsOrClampsThem) {
  ShownGrid shown(3, 40, 0, true);
  shown.grid.SetSelection(10, 12);
  shown.grid.Cells().SetRowCount(60);
  shown.grid.Refresh();
  EXPECT_EQ(shown.Selection(), std::make_pair(10, 12));

  shown.grid.Cells().SetRowCount(12);  // rows 1..11 remain
  shown.grid.Refresh();
  EXPECT_EQ(shown.Selection(), std::make_pair(10, 11));

  shown.grid.BeginUpdate();
  shown.grid.Cells().SetRowCount(1);  // header only
  shown.grid.EndUpdate();
  EXPECT_EQ(shown.grid.Model()->rowCount(), 0);
  EXPECT_EQ(shown.Selection(), std::make_pair(1, 1));
  shown.grid.SetSelection(5, 6);
  EXPECT_EQ(shown.Selection(), std::make_pair(1, 1));

  shown.grid.Cells().SetRowCount(20);
  shown.grid.Refresh();
  EXPECT_EQ(shown.Selection(), std::make_pair(1, 1));
  EXPECT_TRUE(shown.grid.selectionModel()->isRowSelected(0, {}));
}

TEST(TextGrid, CellRectAddsUpColumnWidthsFromTheClientOrigin) {
  CellsGrid grid(8, 500, 1, 0);
  grid.resize(953, 425);
  grid.SetDefaultRowHeight(kRowHeight);
  const int widths[] = {137, 137, 80, 55};
  for (int c = 0; c < 4; ++c) grid.SetColWidth(c, widths[c]);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

  EXPECT_EQ(grid.CellRect(3, 0), QRect(137 + 137 + 80, 0, 55, kRowHeight));
  EXPECT_EQ(grid.CellRect(0, 2), QRect(0, 2 * kRowHeight, 137, kRowHeight));
  EXPECT_EQ(grid.horizontalHeader()->height(), kRowHeight);
  EXPECT_EQ(grid.rowHeight(0), kRowHeight);
  // The rectangle is where the view draws the cell, with the grid line that
  // Qt's visualRect leaves out on the right and at the bottom.
  const QRect drawn = grid.visualRect(grid.Model()->index(1, 3)).adjusted(0, 0, 1, 1);
  const QPoint viewportInClient = grid.viewport()->pos() - grid.contentsRect().topLeft();
  EXPECT_EQ(grid.CellRect(3, 2), drawn.translated(viewportInClient));

  grid.verticalScrollBar()->setValue(5);
  EXPECT_EQ(grid.CellRect(3, 6).top(), kRowHeight);
  EXPECT_EQ(grid.CellRect(3, 0).top(), 0);

  EXPECT_GT(grid.TextWidth(QStringLiteral("  CC  ")), grid.TextWidth(QStringLiteral("CC")));
  EXPECT_EQ(grid.TextHeight(QStringLiteral("Tjgy")), grid.fontMetrics().height());
}

TEST(TextGrid, HeadersAndFixedColumnDrawInTheGridsFont) {
  CellsGrid grid(4, 10, 1, 1);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(17);
  grid.setFont(font);
  for (QWidget* part : {static_cast<QWidget*>(grid.horizontalHeader()), grid.viewport(),
                        grid.FrozenView()->viewport(),
                        static_cast<QWidget*>(grid.FrozenView()->horizontalHeader())}) {
    EXPECT_EQ(part->font().family(), font.family());
    EXPECT_EQ(part->font().pixelSize(), 17);
  }
  EXPECT_EQ(grid.TextHeight(QStringLiteral("Tjgy")), QFontMetrics(font).height());
}

TEST(TextGrid, DoubleClickAnywhereIsReported) {
  ShownGrid shown(6, 30, 1, false);
  QSignalSpy spy(&shown.grid, &TextGrid::DoubleClicked);
  shown.Click(3);
  QTest::mouseDClick(shown.grid.viewport(), Qt::LeftButton, Qt::NoModifier, shown.At(3));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(shown.grid.SelectionTop(), 3);

  QWidget* header = shown.grid.horizontalHeader()->viewport();
  QTest::mouseDClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(150, 5));
  EXPECT_EQ(spy.count(), 2);
  QTest::mouseDClick(shown.grid.FrozenView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(5, 5));
  EXPECT_EQ(spy.count(), 3);
  QTest::mouseDClick(shown.grid.FrozenView()->horizontalHeader()->viewport(), Qt::LeftButton,
                     Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(spy.count(), 4);
}

TEST(TextGrid, KeysMoveWholeRowsReportActivationAndTabLeaves) {
  QWidget window;
  auto* grid = new CellsGrid(4, 60, 1, 1, &window);
  grid->setGeometry(0, 0, 400, 200);
  auto* next = new QPushButton(QStringLiteral("next"), &window);
  next->move(0, 210);
  grid->SetDefaultRowHeight(kRowHeight);
  grid->Refresh();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  grid->setFocus();
  QSignalSpy activated(grid, &TextGrid::KeyActivated);

  struct Step {
    Qt::Key key;
    int row;  // the selected row after the key
  };
  const Step steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2},
                        {Qt::Key_End, 59}, {Qt::Key_Home, 1}, {Qt::Key_PageDown, 0},
                        {Qt::Key_Home, 1}};
  for (const Step& step : steps) {
    QTest::keyClick(grid, step.key);
    if (step.row > 0)
      EXPECT_EQ(grid->SelectionTop(), step.row) << step.key;
    else
      EXPECT_GT(grid->SelectionTop(), 3) << step.key;  // a page further down
  }

  const std::pair<Qt::Key, int> activations[] = {{Qt::Key_Return, Qt::Key_Return},
                                                 {Qt::Key_Enter, Qt::Key_Return},
                                                 {Qt::Key_Space, Qt::Key_Space}};
  for (const auto& [key, reported] : activations) {
    QTest::keyClick(grid, key);
    ASSERT_FALSE(activated.isEmpty());
    EXPECT_EQ(activated.takeLast().at(0).toInt(), reported);
  }
  EXPECT_EQ(grid->SelectionTop(), 1);  // Space selects nothing else

  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), next);
}

TEST(TextGrid, ColumnsFitTheirTitles) {
  CellsGrid grid(2, 3, 1, 0);
  grid.Cells().SetCell(0, 0, "A rather long title");
  grid.Cells().SetCell(1, 0, "T");
  grid.Refresh();
  grid.FitColWidth(0, QStringLiteral("12"));
  grid.FitColWidth(1, QStringLiteral("a much longer sample than the title"));
  EXPECT_GE(grid.ColWidth(0), grid.horizontalHeader()->sectionSizeHint(0));
  EXPECT_GT(grid.ColWidth(0), grid.TextWidth(QStringLiteral("A rather long title")));
  EXPECT_EQ(grid.ColWidth(1),
            grid.TextWidth(QStringLiteral("a much longer sample than the title")));
}

TEST(TextGrid, FixedColumnStaysWhenTheOthersScrollSideways) {
  ShownGrid shown(10, 50, 1, true);
  TextGrid& grid = shown.grid;
  QTableView* frozen = grid.FrozenView();
  ASSERT_NE(frozen, nullptr);
  EXPECT_TRUE(frozen->isVisible());
  EXPECT_TRUE(frozen->isColumnHidden(1));
  EXPECT_FALSE(frozen->isColumnHidden(0));

  grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
  const int scrolled = grid.horizontalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  EXPECT_EQ(frozen->geometry().topLeft(), QPoint(grid.frameWidth(), grid.frameWidth()));
  EXPECT_EQ(frozen->width(), 100);
  EXPECT_EQ(grid.CellRect(0, 3).left(), 0);
  EXPECT_EQ(grid.CellRect(1, 0).left(), 100 - scrolled);
  const QPoint leftEdge = grid.viewport()->mapTo(&grid, QPoint(5, 30));
  EXPECT_EQ(grid.childAt(leftEdge), frozen->viewport());

  // Both views scroll down together, and column 0 keeps one width.
  grid.verticalScrollBar()->setValue(20);
  EXPECT_EQ(frozen->verticalScrollBar()->value(), 20);
  frozen->verticalScrollBar()->setValue(7);
  EXPECT_EQ(grid.verticalScrollBar()->value(), 7);
  grid.SetColWidth(0, 130);
  EXPECT_EQ(frozen->columnWidth(0), 130);
  EXPECT_EQ(frozen->width(), 130);
  frozen->horizontalHeader()->resizeSection(0, 90);
  EXPECT_EQ(grid.ColWidth(0), 90);

  // A click on the fixed column selects through the shared selection.
  const QPoint inFrozen = frozen->visualRect(grid.Model()->index(9, 0)).center();
  QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::NoModifier, inFrozen);
  EXPECT_EQ(grid.SelectionTop(), 10);
  EXPECT_EQ(grid.SelectionBottom(), 10);
}

}  // namespace
}  // namespace mv
