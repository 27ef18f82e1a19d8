#include "platform/sound/WavImageInfo.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace mv {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The PCM sub-format identifier of an extensible format chunk, as stored.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool IsId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Reads a format chunk body of `length` bytes (all inside the image).
bool ReadFormat(const uint8_t* body, uint32_t length, WavImageInfo& info) {
  if (length < 16) return false;
  const uint16_t tag = Le16(body);
  if (tag == kFormatExtensible) {
    // Extension: size (2), valid bits (2), channel mask (4), sub-format (16).
    if (length < 40 || Le16(body + 16) < 22) return false;
    if (std::memcmp(body + 24, kPcmSubFormat, sizeof kPcmSubFormat) != 0) return false;
  } else if (tag != kFormatPcm) {
    return false;
  }
  const uint16_t channels = Le16(body + 2);
  const uint32_t rate = Le32(body + 4);
  const uint16_t bits = Le16(body + 14);
  if (channels != 1 && channels != 2) return false;
  if (bits != 8 && bits != 16) return false;
  // The audio layer takes the rate as an int.
  if (rate == 0 || rate > static_cast<uint32_t>(INT_MAX)) return false;
  info.Channels = channels;
  info.BitsPerSample = bits;
  info.SampleRate = rate;
  return true;
}

}  // namespace

std::optional<WavImageInfo> ReadWavImageInfo(const uint8_t* image, size_t size) {
  if (image == nullptr || size < 12) return std::nullopt;
  if (!IsId(image, "RIFF") || !IsId(image + 8, "WAVE")) return std::nullopt;
  // The RIFF size is not consulted: the data chunk's own size, cut to the
  // image, decides what plays.
  WavImageInfo info;
  bool have_format = false;
  size_t pos = 12;  // invariant: pos <= size
  while (size - pos >= 8) {
    const uint8_t* id = image + pos;
    const uint32_t length = Le32(image + pos + 4);
    const size_t body = pos + 8;
    const size_t room = size - body;
    if (IsId(id, "data")) {
      if (!have_format) return std::nullopt;
      const size_t frame = static_cast<size_t>(info.Channels) * (info.BitsPerSample / 8);
      size_t n = std::min<size_t>(length, room);
      n -= n % frame;  // a part frame at the end cannot be played
      info.DataOffset = body;
      info.DataSize = n;
      return info;
    }
    // A chunk before "data" that runs past the image leaves no "data" to find.
    if (length > room) return std::nullopt;
    if (IsId(id, "fmt ") && !have_format) {
      if (!ReadFormat(image + body, length, info)) return std::nullopt;
      have_format = true;
    }
    pos = body + length;
    // Writers differ on the pad byte after a chunk of odd size; a zero byte
    // cannot begin a chunk identifier, so skip one if it is there.
    if ((length & 1u) != 0 && pos < size && image[pos] == 0) ++pos;
  }
  return std::nullopt;
}

}  // namespace mv
