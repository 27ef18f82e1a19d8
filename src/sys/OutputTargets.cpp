// What an output name stands for, the same on every system: whether it
// already holds a recording.
#include "sys/OutputTargets.h"

#include <algorithm>

#include "sys/FileRead.h"
#include "sys/SystemHalves.h"

namespace mv {

namespace {

// The first `size` bytes of the regular file at `path`; false when it is
// no regular file or shorter. Opened without waiting, and only a regular
// file read: a FIFO under that name must not hold the program up.
bool ReadRegularHead(const std::string& path, uint8_t* head, size_t size) {
  OpenedFile file;
  std::string reason;
  if (HasZeroByte(path) || !OpenWithoutBlocking(path, file, reason)) return false;
  const bool read =
      file.Kind == FileKind::Regular && ReadFileAt(file.Fd, 0, head, size) == int64_t(size);
  CloseFile(file.Fd);
  return read;
}

}  // namespace

bool BeginsLikeRecording(const std::string& path) {
  uint8_t head[kRecordingHeadBytes] = {};
  return ReadRegularHead(path, head, sizeof head) && IsRecordingHead(head, sizeof head);
}

bool BeginsLikeDatabase(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its zero byte: 16
  uint8_t head[sizeof kMagic] = {};
  return ReadRegularHead(path, head, sizeof head) &&
         std::equal(head, head + sizeof head, reinterpret_cast<const uint8_t*>(kMagic));
}

}  // namespace mv
