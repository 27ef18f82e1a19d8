#include "view/LogGridRefresh.h"

#include <algorithm>

#include "platform/TextServices.h"
#include "view/LogGridText.h"

namespace mv {

int Disp_All_LogInfo(GridCells& grid, const TLogInfo* logInfo, int logCount,
                     const LogFilter& filter, bool sqSkipFlag) {
  logCount = std::max(logCount, 0);
  StringGrid_init_cells(grid);
  // The reset blanks 500 rows; a table with more logs gets its extra rows
  // (blank, empty-row object) before any of them is rendered.
  const int finalRows = logCount + 1;
  if (finalRows > grid.RowCount()) {
    const int blankedRows = grid.RowCount();
    grid.SetRowCount(finalRows);
    for (int row = blankedRows; row < finalRows; ++row) grid.SetObject(row, kEmptyRowObject);
  }
  int logDispCount = 0;
  for (int i = 0; i < logCount; ++i) {
    if (!LogPassesFilter(logInfo[i], filter)) continue;
    Disp_1_LogInfo(grid, logDispCount + 1, i, logInfo[i], sqSkipFlag);
    ++logDispCount;
  }
  grid.SetRowCount(finalRows);
  return logDispCount;
}

std::string CountLabelText(int logDispCount, int logCount) {
  return Fmt("%d / %d log(s)", logDispCount, logCount);
}

}  // namespace mv
