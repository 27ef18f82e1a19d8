#include "view/ElapsedTime.h"

#include <cmath>

#include "platform/DateTime.h"

namespace mv {
namespace {

// What printf's "%N.Nlld" writes: a minus sign for a negative value, then
// at least `digits` digits. The grids format thousands of these per
// refresh, which printf makes the bulk of the work.
void AppendPadded(std::string& out, long long value, int digits) {
  unsigned long long magnitude = static_cast<unsigned long long>(value);
  if (value < 0) {
    out += '-';
    magnitude = 0 - magnitude;
  }
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (n < digits) buf[n++] = '0';
  while (n > 0) out += buf[--n];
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
  std::string out;
  out.reserve(15);  // "hh:nn:ss.zzz" fits the string's own room, no allocation
  AppendPadded(out, hours, 2);
  out += ':';
  AppendPadded(out, minutes, 2);
  out += ':';
  AppendPadded(out, secs, 2);
  out += '.';
  AppendPadded(out, millis, 3);
  return out;
}

}  // namespace mv
