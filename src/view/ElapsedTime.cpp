#include "view/ElapsedTime.h"

#include <cmath>

#include "platform/DateTime.h"
#include "platform/TextServices.h"

namespace mv {

std::string PositionByte2Time(int64_t pos) {
  // The quotient is formed in double first and then rounded half up, so
  // 39 bytes (0.508 ms) already show as one millisecond.
  const double seconds = static_cast<double>(pos) / static_cast<double>(kBytesPerSecond);
  const long long ms = static_cast<long long>(std::floor(seconds * 1000.0 + 0.5));
  const long long hours = ms / 3600000;
  const long long minutes = (ms % 3600000) / 60000;
  const long long secs = (ms % 60000) / 1000;
  const long long millis = ms % 1000;
  char text[96];  // room for four 64-bit numbers with their signs
  char* end = PutPadded(text, hours, 2);
  *end++ = ':';
  end = PutPadded(end, minutes, 2);
  *end++ = ':';
  end = PutPadded(end, secs, 2);
  *end++ = '.';
  end = PutPadded(end, millis, 3);
  return std::string(text, end);
}

}  // namespace mv
