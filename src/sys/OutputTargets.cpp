// What an output name stands for, the same on every system: whether it
// already holds a recording.
#include "sys/OutputTargets.h"

#include "sys/FileRead.h"
#include "sys/SystemHalves.h"

namespace mv {

bool BeginsLikeRecording(const std::string& path) {
  // Opened without waiting, and only a regular file read: a FIFO under that
  // name must not hold the program up.
  OpenedFile file;
  std::string reason;
  if (HasZeroByte(path) || !OpenWithoutBlocking(path, file, reason)) return false;
  uint8_t head[kRecordingHeadBytes] = {};
  const bool recording = file.Kind == FileKind::Regular &&
                         ReadFileAt(file.Fd, 0, head, sizeof head) == int64_t(sizeof head) &&
                         IsRecordingHead(head, sizeof head);
  CloseFile(file.Fd);
  return recording;
}

}  // namespace mv
