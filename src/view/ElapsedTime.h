#pragma once
// Elapsed time of a byte position in the recording, as the grids show it.
#include <cstdint>
#include <string>

namespace mv {

// "hh:nn:ss.zzz" at 76800 bytes per second, rounded to the nearest
// millisecond (a half goes up); hours of 100 or more take all their digits.
// Positions count from the first byte of the file, header included.
std::string PositionByte2Time(int64_t pos);

}  // namespace mv
