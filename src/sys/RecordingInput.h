#pragma once
// The recording as the companion reads it: another program may truncate or
// rewrite the file while it is read, and that must end in a clear error,
// never in a crash. So nothing of the file is mapped: the samples are read
// block by block with pread (ReadFile at an offset on Windows), and the few
// bytes looked at out of order (the header and the chunks before "data", a
// clip's range) are read into a stretch of anonymous memory as large as the file, whose other pages
// are never touched and so cost nothing. A short read or a size or time of change that differs from
// the one at opening tells that the file changed.
//
// A file that is not regular (a pipe, a device) is read whole instead, but
// only as far as its header allows (RecordingReadLimit).
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ByteBuffer.h"
#include "sys/OutputTargets.h"
#include "sys/SampleBlocks.h"

namespace mv {

class RecordingInput : public SampleBlocks {
 public:
  RecordingInput() = default;
  RecordingInput(const RecordingInput&) = delete;
  RecordingInput& operator=(const RecordingInput&) = delete;
  ~RecordingInput() override;

  // Opens `path` and reads its header; false with Error() when it cannot
  // be read at all.
  bool Open(const std::string& path);
  // The bytes for the session's WavStream (once); the stretch stays
  // writable through Fill for as long as the session keeps it.
  ByteBuffer TakeView();
  // The block reader for the scan, or null when the file was read whole.
  SampleBlocks* Blocks() { return fd_ >= 0 ? this : nullptr; }

  size_t Read(int64_t offset, size_t size, const uint8_t*& data) override;

  // Reads [from, to) of the file into the view (cut to the view), for a
  // clip; false with Error() when the file gave fewer bytes.
  bool Fill(int64_t from, int64_t to);
  // Whether the file is still as it was when opened; else false with
  // Error() telling so.
  bool Unchanged();
  const FileIdentity& Identity() const { return identity_; }
  const std::string& Error() const { return error_; }

 private:
  bool FillHeader();
  bool Changed();

  std::string path_;
  int fd_ = -1;
#ifdef _WIN32
  int64_t openedSize_ = 0;
  uint64_t openedWrite_ = 0;  // the last write time, in steps of 100 ns
#else
  struct stat opened_ {};
#endif
  FileIdentity identity_;
  ByteBuffer view_;
  uint8_t* stretch_ = nullptr;  // the view's memory, filled piece by piece
  size_t size_ = 0;
  std::unique_ptr<uint8_t[]> block_;
  std::string error_;
};

}  // namespace mv
