#pragma once
// Which logs the main grid shows after the logs were built or a filter
// changed, and the count label under it.
#include <string>
#include <vector>

#include "logs/LogInfo.h"
#include "view/LogFilter.h"

namespace mv {

// The indexes of the logs of logInfo[0..logCount-1] that pass `filter`, in
// table order: grid row r (from 0) shows log ShownLogs(...)[r].
std::vector<int> ShownLogs(const TLogInfo* logInfo, int logCount, const LogFilter& filter);

// The count label: "<shown> / <total> log(s)".
std::string CountLabelText(int logDispCount, int logCount);

}  // namespace mv
