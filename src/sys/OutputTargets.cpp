// What an output name stands for, the same on every system: whether it
// already holds a recording.
#include "sys/OutputTargets.h"

#include <algorithm>
#include <string>

#include "sys/FileRead.h"
#include "sys/SystemHalves.h"

namespace mv {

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
  const std::optional<std::string> head = RegularFileHead(path, kRecordingHeadBytes);
  return head && HeadIsRecording(*head);
}

bool BeginsLikeDatabase(const std::string& path) {
  const std::optional<std::string> head = RegularFileHead(path, 16);
  return head && HeadIsDatabase(*head);
}

bool HeadIsRecording(std::string_view head) {
  return IsRecordingHead(reinterpret_cast<const uint8_t*>(head.data()), head.size());
}

bool HeadIsDatabase(std::string_view head) {
  // "SQLite format 3" with its zero byte.
  return head.starts_with(std::string_view("SQLite format 3", 16));
}

}  // namespace mv
