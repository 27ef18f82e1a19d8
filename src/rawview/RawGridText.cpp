#include "rawview/RawGridText.h"

#include "platform/DateTime.h"
#include "platform/TextServices.h"
#include "view/CellText.h"
#include "view/ElapsedTime.h"

namespace mv {

const char* const kRawGridTitles[kRawGridColumns] = {
    "Timing",     "Position",  "Header", "Date / time", "Freq.(MHz)",
    "Level(dBm)", "Busy flag", "Info 1", "Info. 2",     "Info. 3"};

const char* const kRawGridWidthSamples[kRawGridColumns] = {
    "  00:00:00.000  ",     "  XXXXXXXX  ",        "  CC  ",       "  9999/99/99 99:99:99   ",
    "  9999.999999  ",      "  -999.9  ",          "  XXXXXXXX  ", "  XXXXXXXXXXXXXXXX  ",
    "  XXXXXXXXXXXXXXXX  ", "  XXXXXXXXXXXXXXXX  "};

RecordRowTexts RecordRowCells(const TRawInfo& raw) {
  RecordRowTexts row;
  row[kRawColTiming] = PositionByte2Time(raw.Position);
  row[kRawColPosition] = IntToHex(static_cast<uint64_t>(raw.Position), 8);
  std::string header(2, '\0');
  header[0] = static_cast<char>((raw.DataType / 256) & 0xFF);
  header[1] = static_cast<char>((raw.DataType % 256) & 0xFF);
  row[kRawColHeader] = std::move(header);
  if (raw.Time != 0.0) row[kRawColDateTime] = FormatDateTime(kDateTimePattern, raw.Time);
  row[kRawColFreq] = FreqText(raw.Freq);
  row[kRawColLevel] = LevelText(raw.Level);
  if (!(raw.Busy & kNoBusyWord)) row[kRawColBusy] = IntToHex(raw.Busy, 8);
  row[kRawColInfo1] = raw.Info1;
  row[kRawColInfo2] = raw.Info2;
  row[kRawColInfo3] = raw.Info3;
  return row;
}

}  // namespace mv
