#pragma once
// The refresh of the log grid after the logs were built or a filter changed.
#include <string>

#include "logs/LogInfo.h"
#include "platform/GridCells.h"
#include "view/LogFilter.h"

namespace mv {

// Rebuilds the grid from scratch: resets it, renders every log of
// logInfo[0..logCount-1] that passes `filter` into rows 1.. in table order,
// and leaves logCount + 1 rows, those after the shown ones blank with the
// empty-row object. Returns the number of shown logs (LogDispCount).
int Disp_All_LogInfo(GridCells& grid, const TLogInfo* logInfo, int logCount,
                     const LogFilter& filter, bool sqSkipFlag);

// The count label: "<shown> / <total> log(s)".
std::string CountLabelText(int logDispCount, int logCount);

}  // namespace mv
