#pragma once
// Receive-mode inference: which squelch or decoder holds the receiver open
// in an event record, as one number that the logs, the grid's MODE column
// and the mode filter share.
#include <cstdint>
#include <string>

#include "recording/RawInfo.h"

namespace mv {

// Receive-mode numbers (TLogInfo::RxMode). No other number is produced.
constexpr int32_t kRxModeNone = 0;    // no open squelch or decoder
constexpr int32_t kRxModeAnalog = 1;  // Level, Noise, CTCSS or DCS squelch
constexpr int32_t kRxModeP25 = 2;
constexpr int32_t kRxModeDStar = 3;
constexpr int32_t kRxModeYaesu = 4;
constexpr int32_t kRxModeDcrNxdn = 6;
constexpr int32_t kRxModeDpmr = 7;
constexpr int32_t kRxModeAlinco = 9;
constexpr int32_t kRxModeDmr = 12;
constexpr int32_t kRxModeTetraTdm = 16;
constexpr int32_t kRxModeTetraTtc = 17;

// The two texts the inference keeps from record to record for the log
// builder: the last analogue demodulation word ("WFM", "NFM", "AM", "USB",
// "LSB", "CW" or empty) and the last DMR slot ("*SLOT1", "*SLOT2" or
// empty). Only the log builder clears them.
struct RxModeTexts {
  std::string Busy2RxMode_Ana;
  std::string Busy2RxMode_Slot;
};

// Receive mode of an event record from its busy word (and, for analogue
// reception, its mode text Info2). When several decoders are open the
// digital one wins; see the .cpp for the order. Always sets passFlag.
int32_t Busy2RxMode(const TRawInfo& raw, bool& passFlag, RxModeTexts& texts);

}  // namespace mv
