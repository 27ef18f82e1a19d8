#pragma once
// Event records "--": 41 bytes reporting the receiver's state at one moment
// (date and time, frequency, level, busy word, receive mode).
#include <cstdint>
#include <string>

#include "recording/RawInfo.h"

namespace mv {

// Decodes bytes 0..39 of `dataBuf`. Unreadable frequency, level or busy
// characters give 0; a date and time that cannot be read throws
// ConvertError (platform/DateTime.h).
TRawInfo EventData2RawData(const uint8_t* dataBuf, int64_t dataPosition);

// The busy-flag text: the name of every set bit, each followed by a blank.
std::string BusyFlagText(uint32_t busy);

// The receive-mode text of mode bytes A and B ("NFM", "DMR", "AUT1", ...).
std::string ReceiveModeText(uint8_t modeA, uint8_t modeB);

}  // namespace mv
