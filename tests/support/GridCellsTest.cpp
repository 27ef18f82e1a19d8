#include <gtest/gtest.h>

#include "testing/GridCells.h"

using namespace mv;

TEST(GridCells, CellsBeyondRowCountShowWhenCountCoversThem) {
  GridCells g(10, 1);
  g.SetCell(2, 1, "--");
  EXPECT_EQ(g.RowCount(), 1);
  g.SetRowCount(2);
  EXPECT_EQ(g.Cell(2, 1), "--");
}

TEST(GridCells, LoweringRowCountDropsRowsAndRaisingAddsBlankOnes) {
  GridCells g(3, 5);
  g.SetCell(0, 4, "x");
  g.SetObject(4, 7);
  g.SetRowCount(3);
  g.SetRowCount(5);
  EXPECT_EQ(g.Cell(0, 4), "");
  EXPECT_EQ(g.Object(4), 0);
}

TEST(GridCells, JoinedRowKeepsCommasAndEmptyCells) {
  GridCells g(8, 2);
  EXPECT_EQ(g.JoinedRow(1), ",,,,,,,");
  g.SetCell(0, 0, "a,b");
  g.SetCell(7, 0, "z");
  EXPECT_EQ(g.JoinedRow(0), "a,b,,,,,,,z");
  EXPECT_EQ(g.Cell(99, 0), "");
}
