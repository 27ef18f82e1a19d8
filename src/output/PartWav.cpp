#include "output/PartWav.h"

#include <algorithm>
#include <cstring>

namespace mv {
namespace {

uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// Walks the chunks after "RIFF" size "WAVE" the way the container check
// does (sizes as they stand, no pad byte) and gives the offset just past
// the "data" identifier, or 0 when the walk reaches the end first.
size_t DataSizeFieldOffset(const uint8_t* wav, size_t wavSize) {
  size_t pos = 12;  // pos <= wavSize throughout
  for (;;) {
    if (wavSize - pos < 4) return 0;
    const bool isData = std::memcmp(wav + pos, "data", 4) == 0;
    pos += 4;
    if (isData) return pos;
    if (wavSize - pos < 4) return 0;
    const uint32_t size = ReadLE32(wav + pos);
    pos += 4;
    if (size > wavSize - pos) return 0;
    pos += size;
  }
}

}  // namespace

int64_t PartWav_Head(const uint8_t* head, size_t headSize, uint64_t wanted, uint64_t copied,
                     std::vector<uint8_t>& image) {
  image.clear();
  if (head == nullptr || headSize < 12) return kPartWavNoImage;
  const size_t h = DataSizeFieldOffset(head, headSize);
  if (h == 0) return kPartWavNoImage;

  uint64_t declared;
  if (wanted < 2)
    declared = 0;
  else if (wanted - 2 <= copied)
    declared = wanted - 2;
  else
    declared = copied & ~uint64_t{1};  // cut short: whole samples only

  image.assign(head, head + h);
  image.resize(h + 4);
  WriteLE32(image.data() + h, uint32_t(declared));
  WriteLE32(image.data() + 4, uint32_t(declared + h - 4));
  return int64_t(declared);
}

int64_t PartWav_Build(const uint8_t* wav, size_t wavSize, int64_t startPos, int64_t endPos,
                      std::vector<uint8_t>& image) {
  // Unsigned differences: exact for any pair of 64-bit positions.
  const uint64_t wanted = endPos > startPos ? uint64_t(endPos) - uint64_t(startPos) : 0;
  const bool startInside = startPos >= 0 && uint64_t(startPos) < wavSize;
  const uint64_t present = startInside ? wavSize - uint64_t(startPos) : 0;
  const uint64_t copied = std::min(wanted, present);
  const int64_t declared = PartWav_Head(wav, wavSize, wanted, copied, image);
  if (declared != kPartWavNoImage && copied > 0)
    image.insert(image.end(), wav + startPos, wav + startPos + copied);
  return declared;
}

int64_t PlayMilliseconds(int64_t n) {
  // n * 10 / 768 == n * 5 / 384, split so that n * 5 never overflows; both
  // parts truncate toward zero and share n's sign, so the sum does too.
  return n / 384 * 5 + n % 384 * 5 / 384;
}

int ProgressMaximum(int64_t ms) {
  const int64_t max = ms / 200 - 1;
  if (max < 0) return 0;
  return int(std::min<int64_t>(max, INT32_MAX));
}

bool SegmentPlayable(int64_t n) { return n >= 0 && PlayMilliseconds(n) > 0; }

}  // namespace mv
