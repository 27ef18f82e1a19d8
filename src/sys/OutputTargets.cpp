// What an output name stands for, the same on every system: whether it
// already holds a recording.
#include "sys/OutputTargets.h"

#include <algorithm>
#include <string>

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

std::optional<std::string> RegularFileHead(const std::string& path, size_t size) {
  OpenedFile file;
  std::string reason;
  if (HasZeroByte(path) || !OpenWithoutBlocking(path, file, reason)) return std::nullopt;
  std::optional<std::string> head;
  if (file.Kind == FileKind::Regular) {
    std::string bytes(size, '\0');
    const int64_t n = ReadFileAt(file.Fd, 0, reinterpret_cast<uint8_t*>(bytes.data()), size);
    if (n >= 0) {
      bytes.resize(size_t(n));
      head = std::move(bytes);
    }
  }
  CloseFile(file.Fd);
  return head;
}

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
