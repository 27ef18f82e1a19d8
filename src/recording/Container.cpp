#include "recording/Container.h"

#include <algorithm>
#include <cstring>

namespace mv {
namespace {

uint32_t U32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

ContainerInfo WalkContainer(const uint8_t* file, size_t size) {
  ContainerInfo info;
  uint8_t head[12] = {};
  if (size > 0)
    std::memcpy(head, file, std::min<size_t>(size, 12));  // an empty file may have no buffer
  info.RiffSize = U32(head + 4);
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return info;

  // The first chunk must be the format chunk; bytes the file lacks read as 0.
  uint8_t chunk[8] = {};
  if (size > 12) std::memcpy(chunk, file + 12, std::min<size_t>(size - 12, 8));
  if (std::memcmp(chunk, "fmt ", 4) != 0) return info;

  const int64_t fileSize = static_cast<int64_t>(size);
  int64_t pos = 20 + int64_t{U32(chunk + 4)};
  info.status = ContainerInfo::Status::NoData;
  while (pos >= 0 && pos + 8 <= fileSize) {
    const uint8_t* h = file + pos;
    const int64_t chunkSize = U32(h + 4);
    pos += 8;
    if (std::memcmp(h, "data", 4) == 0) {
      info.status = ContainerInfo::Status::Ok;
      info.DataStart = pos;
      // Whole samples only: the declared size, cut to what the file holds.
      const int64_t available = fileSize - pos;
      info.DataEnd = pos + (std::min(chunkSize, available) & ~int64_t{1});
      info.DeclaredDataEnd = std::max(info.DataEnd, pos + (chunkSize & ~int64_t{1}));
      return info;
    }
    pos += chunkSize;
  }
  return info;
}

bool ContainerHeaderComplete(const uint8_t* file, size_t size) {
  return WalkContainer(file, size).status != ContainerInfo::Status::NoData;
}

}  // namespace mv
