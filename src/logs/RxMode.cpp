#include "logs/RxMode.h"

namespace mv {
namespace {

bool Bit(uint32_t busy, int bit) { return (busy >> bit) & 1u; }

// Level, Noise, CTCSS and DCS squelch bits.
constexpr uint32_t kAnalogSquelchMask = 0x1B;

bool IsAnalogModeWord(const std::string& text) {
  return text == "WFM" || text == "NFM" || text == "AM" || text == "USB" || text == "LSB" ||
         text == "CW";
}

}  // namespace

int32_t Busy2RxMode(const TRawInfo& raw, bool& passFlag, RxModeTexts& texts) {
  const uint32_t busy = raw.Busy;
  int32_t result = kRxModeNone;
  // Each later test that applies overrides the earlier ones, so the order
  // below is the precedence, lowest first: analogue, ALINCO, T-TC, T-DM,
  // DMR, P25, dPMR, DCR/NXDN, YAESU, D-STAR. The texts are kept up to date
  // whenever their bits are set, whatever mode wins.
  if (busy & kAnalogSquelchMask) {
    result = kRxModeAnalog;
    if (IsAnalogModeWord(raw.Info2)) texts.Busy2RxMode_Ana = raw.Info2;
    // The receiver's automatic mode demodulates as NFM.
    if (raw.Info2 == "AUT1") texts.Busy2RxMode_Ana = "NFM";
  }
  if (Bit(busy, 10)) result = kRxModeAlinco;
  if (Bit(busy, 20)) result = kRxModeTetraTtc;
  if (Bit(busy, 16)) result = kRxModeTetraTdm;
  if (Bit(busy, 13)) {
    result = kRxModeDmr;
    texts.Busy2RxMode_Slot = "*SLOT2";
  }
  if (Bit(busy, 11)) {
    result = kRxModeDmr;
    texts.Busy2RxMode_Slot = "*SLOT1";
  }
  if (Bit(busy, 9)) result = kRxModeP25;
  if (Bit(busy, 8)) result = kRxModeDpmr;
  if (Bit(busy, 7)) result = kRxModeDcrNxdn;
  if (Bit(busy, 6)) result = kRxModeYaesu;
  if (Bit(busy, 5)) result = kRxModeDStar;
  passFlag = true;
  return result;
}

}  // namespace mv
