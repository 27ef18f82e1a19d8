#include "view/LogGridText.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "logs/RxMode.h"
#include "platform/DateTime.h"
#include "platform/TextServices.h"
#include "view/CellText.h"
#include "view/ElapsedTime.h"
#include "view/RxModeTable.h"

namespace mv {
namespace {

// Analogue demodulation words, searched in this order in the VARIOUS text.
const char* const kAnalogModeWords[] = {"WFM", "NFM", "AM", "USB", "LSB", "CW"};

std::string EndTimeText(const TLogInfo& log, bool sqSkipFlag) {
  if (log.StartTime == 0) return {};
  if (!sqSkipFlag) return FormatDateTime(kDateTimePattern, log.EndTime);
  const int64_t distance = log.EndPos != 0 ? log.EndPos - log.StartPos : 0;
  return FormatDateTime(kDateTimePattern,
                        log.StartTime + static_cast<double>(distance) / kBytesPerDay);
}

}  // namespace

std::string RxModeName(int32_t rxMode) {
  const RxModeEntry* e = FindRxMode(rxMode);
  return e ? e->Name : std::string();
}

LogRowTexts LogRowCells(const TLogInfo& log, bool sqSkipFlag) {
  LogRowTexts row;
  if (log.StartTime != 0) row[kLogColStart] = FormatDateTime(kDateTimePattern, log.StartTime);
  row[kLogColEnd] = EndTimeText(log, sqSkipFlag);
  row[kLogColFreq] = FreqText(log.Freq);
  row[kLogColLevel] = LevelText(log.Level);
  row[kLogColMode] = RxModeName(log.RxMode);
  if (log.StartPos != 0) row[kLogColAudioStart] = PositionByte2Time(log.StartPos);
  if (log.EndPos != 0) row[kLogColAudioEnd] = PositionByte2Time(log.EndPos);
  // The builder puts the analogue mode word in front of the text; the grid
  // moves it into the MODE column and shows only what follows it.
  if (log.RxMode == kRxModeAnalog) {
    std::string work = log.HuzuiInfo;
    for (const char* word : kAnalogModeWords) {
      const size_t p = Pos(word, work);
      if (p == 0) continue;
      row[kLogColMode] = word;
      work.erase(0, p - 1 + std::string_view(word).size());
    }
    if (!work.empty() && work.front() == ' ') work.erase(0, 1);
    row[kLogColVarious] = std::move(work);
  } else {
    row[kLogColVarious] = log.HuzuiInfo;
  }
  return row;
}

}  // namespace mv
