#include "view/ElapsedTime.h"

#include <cmath>

#include "platform/DateTime.h"

namespace mv {
namespace {

// Writes what printf's "%N.Nlld" writes, a minus sign for a negative value
// and then at least `digits` digits, and gives the end. The grids format
// thousands of these per refresh, which printf made the bulk of the work.
char* PutPadded(char* out, long long value, int digits) {
  unsigned long long magnitude = static_cast<unsigned long long>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  char reversed[24];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (n < digits) reversed[n++] = '0';
  while (n > 0) *out++ = reversed[--n];
  return out;
}

}  // namespace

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
