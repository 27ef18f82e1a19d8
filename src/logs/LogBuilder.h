#pragma once
// The log builder: turns the record table into reception logs, one per
// stretch of reception on one frequency in one receive mode.
#include <cstdint>
#include <vector>

#include "logs/LogInfo.h"
#include "logs/LogTable.h"
#include "logs/RxMode.h"
#include "recording/RawInfo.h"

namespace mv {

// Logs shorter than this (0.55 s of samples) are dropped after the walk.
constexpr int64_t kMinLogBytes = 42240;
// Logs of one frequency and mode less than this many bytes apart are joined.
constexpr int64_t kJoinGapBytes = 100;
// The table reset blanks only the first entries; later ones are overwritten
// before anything reads them.
constexpr int kLogInitEntries = 501;

// Copies the blank log into entries 0..kLogInitEntries-1 and sets the count
// to 0. `logInfo` must have at least kLogInitEntries entries.
void LogInfo_init(TLogInfo* logInfo, int& logCount, const TLogInfo& initLogInfo);

struct LogAnalysisResult {
  // Logs the walk ended but could not store because the table already held
  // kLogCapacity logs (joining and dropping run only after the walk). When
  // this is not 0 the table holds the first logs of the recording only.
  int UnstoredLogs = 0;
  // Start date-time and audio position of the first log left out.
  double FirstUnstoredTime = 0;
  int64_t FirstUnstoredPos = 0;
  bool Overflowed() const { return UnstoredLogs != 0; }
};

// A log table without a fixed size: no log is ever left out.
constexpr int kNoLogCapacity = -1;

// Builds the logs of rawData[0..rawCount-1] into logInfo (kLogCapacity
// entries; nothing is written beyond index kLogCapacity-1), then joins
// touching logs and drops short ones. Sets sqSkipFlag when the recording
// skips time between records (never clears it). Clears both texts at the
// start. Rendering the logs into the grid is the caller's next step.
LogAnalysisResult LogAnalysis(const TRawInfo* rawData, int rawCount, TLogInfo* logInfo,
                              int& logCount, bool& sqSkipFlag, RxModeTexts& texts);

// The same into `logs`, which is cleared first and holds at most `capacity`
// logs (kLogCapacity as the table above, or kNoLogCapacity for as many as
// the recording has).
LogAnalysisResult LogAnalysis(const TRawInfo* rawData, int rawCount, std::vector<TLogInfo>& logs,
                              int capacity, bool& sqSkipFlag, RxModeTexts& texts);

}  // namespace mv
