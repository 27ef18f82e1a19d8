#pragma once
// The readable side of a beacon message: its hexadecimal form as the
// receiver sends it, the 15 Hex ID and the encoded position.
#include <string>
#include <string_view>

#include "beacon/CospasRaw.h"

namespace mv {

// Digit pair n (n = 0..14) becomes byte n; a pair that is not a
// hexadecimal number (a zero byte ends it, as everywhere in the program)
// gives 0, and missing digits count as such. Byte 15 stays 0.
TCospasRaw CospasHexToRaw(std::string_view digits);

// "15HexID:" and message bits 26..85 as 15 upper-case hexadecimal digits,
// with the position bits of the location protocols at their default values
// so that the identity does not change with the beacon's position.
std::string CospasHexId(const TCospasRaw& msg);

// The position of a long standard location message ("POS:..."), the
// "no position" text when any field holds its default, or empty for every
// other message.
std::string CospasPositionText(const TCospasRaw& msg);

}  // namespace mv
