#pragma once
// The log table: a fixed array of kLogCapacity logs and the count of those
// that belong to the open recording. Entries at or beyond LogCount may hold
// what an earlier recording left there; nothing reads them as logs.
#include <memory>

#include "logs/LogInfo.h"

namespace mv {

struct LogTable {
  std::unique_ptr<TLogInfo[]> LogInfo = std::make_unique<TLogInfo[]>(kLogCapacity);
  int LogCount = 0;
};

}  // namespace mv
