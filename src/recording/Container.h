#pragma once
// The RIFF/WAVE container of a recording, walked the way the receiver
// writes it: "RIFF", size, "WAVE", then "fmt " first, then chunks up to
// "data". Chunk sizes are taken as they stand: no pad byte after an odd
// size.
#include <cstddef>
#include <cstdint>

namespace mv {

struct ContainerInfo {
  enum class Status { Ok, Refused, NoData };
  Status status = Status::Refused;
  uint32_t RiffSize = 0;  // bytes 4..7 (0 where the file is shorter)
  int64_t DataStart = 0;  // file offset of the first sample (Ok only)
  int64_t DataEnd = 0;    // end of the whole samples that can be scanned
  // Where the data chunk says its samples end (whole samples, Ok only):
  // past DataEnd when the file was cut short.
  int64_t DeclaredDataEnd = 0;
};

ContainerInfo WalkContainer(const uint8_t* file, size_t size);

// Whether the first `size` bytes of a file hold all of it that the walk
// looks at: the walk ends inside them, having found "data" or refused the
// file. A reader that reads the header ahead of the samples stops there.
bool ContainerHeaderComplete(const uint8_t* file, size_t size);

// The total length that the header declares, as the record window shows it:
// RIFF size + 8, modulo 2^32.
inline uint32_t DeclaredFileLength(uint32_t riffSize) { return riffSize + 8u; }

}  // namespace mv
