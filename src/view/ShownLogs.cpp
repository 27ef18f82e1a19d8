#include "view/ShownLogs.h"

#include "platform/TextServices.h"

namespace mv {

std::vector<int> ShownLogs(const TLogInfo* logInfo, int logCount, const LogFilter& filter) {
  std::vector<int> shown;
  for (int i = 0; i < logCount; ++i)
    if (LogPassesFilter(logInfo[i], filter)) shown.push_back(i);
  return shown;
}

std::string CountLabelText(int logDispCount, int logCount) {
  return Fmt("%d / %d log(s)", logDispCount, logCount);
}

}  // namespace mv
