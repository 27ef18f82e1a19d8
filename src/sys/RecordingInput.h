#pragma once
// The recording as the companion, the library and the windows read it:
// another program may truncate or rewrite the file while it is read, and
// that must end in a clear error, never in a crash. So nothing of the file
// is mapped: the samples are read block by block with pread (ReadFile at
// an offset on Windows), and the bytes looked at out of order (the header
// and the chunks before "data", a clip's range) are read into a stretch of
// anonymous memory as large as the file, whose other pages are never
// touched and so cost nothing unless every block is kept. A short read, or
// a size or time of change that differs from the one at opening, tells
// that the file changed.
//
// Opening never waits: a FIFO without a writer opens at once, and is then
// refused, or read once its writer writes, as Accept says.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ByteBuffer.h"
#include "sys/OutputTargets.h"
#include "sys/SampleBlocks.h"

namespace mv {

// The size and last write time of a file, as the system tells them: a file
// rewritten or cut meanwhile has another.
struct FileStamp {
  int64_t Size = 0;
  int64_t Written = 0;  // nanoseconds on Linux, steps of 100 ns on Windows
  bool operator==(const FileStamp&) const = default;
};

// What of the file stays in the reader's view.
enum class RecordingKeep {
  // The header and what Fill asks for (a clip); the samples pass through
  // one block, read and let go (the companion, the library).
  HeaderAndClips,
  // Every block read too, straight into the view, and Complete reads the
  // rest: the view then holds the whole file byte for byte, to play from
  // (the main window).
  Everything,
};

// Which files the reader reads.
enum class RecordingAccept {
  // A pipe or a device too, read whole up to RecordingReadLimit (the
  // companion reads `cat a.wav | moltravesco-scan /dev/stdin`).
  AnyFile,
  // Only a regular file; anything else is refused at once with an error:
  // a FIFO would hold the reader up until someone wrote to it, a device
  // might never end.
  RegularFilesOnly,
};

struct RecordingReadOptions {
  RecordingKeep keep = RecordingKeep::HeaderAndClips;
  RecordingAccept accept = RecordingAccept::AnyFile;
};

class RecordingInput : public SampleBlocks {
 public:
  using Keep = RecordingKeep;
  using Accept = RecordingAccept;
  using Options = RecordingReadOptions;

  // Whether bytes [0, size) of the file hold all of its header that is
  // looked at out of order (for a recording, the chunks up to "data"): the
  // reader reads the first 64 KiB and doubles that until this says so or
  // the file ends. The caller knows the container; this layer does not.
  using HeaderCheck = bool (*)(const uint8_t* bytes, size_t size);

  explicit RecordingInput(HeaderCheck headerComplete) : headerComplete_(headerComplete) {}
  RecordingInput(const RecordingInput&) = delete;
  RecordingInput& operator=(const RecordingInput&) = delete;
  ~RecordingInput() override;

  // Opens `path` (once per reader) and reads its header; false with
  // Error() when it cannot be read at all, or is refused. Error texts are
  // those ReadRecordingFile gives: "Cannot open file "PATH": not a regular
  // file" for a FIFO or a device refused, "Cannot read file "PATH": Is a
  // directory" for a folder, "Cannot open file "PATH": REASON" when it
  // cannot be opened.
  bool Open(const std::string& path, Options options = {});
  // The bytes for the session's WavStream (once); the stretch stays
  // writable through Read, Fill and Complete for as long as the session
  // keeps it.
  ByteBuffer TakeView();
  // The block reader for the scan, or null when the file was read whole
  // (a pipe, a device, an empty file).
  SampleBlocks* Blocks() { return fd_ >= 0 ? this : nullptr; }

  size_t Read(int64_t offset, size_t size, const uint8_t*& data) override;
  // Only while the samples pass through a block of their own (Keep::
  // HeaderAndClips): kept in the view, they are marked read as they come.
  std::unique_ptr<SampleBlocks> SecondReader() override;

  // Reads [from, to) of the file into the view (cut to the view), for a
  // clip; false with Error() when the file gave fewer bytes.
  bool Fill(int64_t from, int64_t to);
  // Lets go of the memory behind [from, to) of the view, read by Fill
  // (a stretch of sound played): those bytes read as zeros until filled
  // again, and Complete reads them again. Nothing for a file read whole.
  void Forget(int64_t from, int64_t to);
  // Reads every byte of the view not read yet, so that the view holds the
  // whole file (after the scan, which may have stopped early); false with
  // Error() when the file gave fewer bytes.
  bool Complete();
  // Whether the file is still as it was when opened; else false with
  // Error() telling so.
  bool Unchanged();
  const FileIdentity& Identity() const { return identity_; }
  const std::string& Error() const { return error_; }

 private:
  class Part;
  // Reads [offset, offset + size) into `into`: the count, 0 with `error`
  // set when the file could not be read or was cut since it was opened.
  size_t ReadBlock(int64_t offset, size_t size, uint8_t* into, std::string& error) const;
  bool ReadWhole(int fd);
  bool FillHeader();
  void MarkFilled(int64_t from, int64_t to);
  // Set `error` (this reader's own, unless a second reader's) to why
  // reading failed, or to the file having changed; false.
  bool Failed(int err, std::string& error) const;
  bool Changed(std::string& error) const;
  bool Failed(int err) { return Failed(err, error_); }
  bool Changed() { return Changed(error_); }

  HeaderCheck headerComplete_;
  Options options_;
  std::string path_;
  int fd_ = -1;
  FileStamp opened_;
  FileIdentity identity_;
  ByteBuffer view_;
  uint8_t* stretch_ = nullptr;  // the view's memory, filled piece by piece
  size_t size_ = 0;
  std::vector<std::pair<int64_t, int64_t>> filled_;  // the stretch's ranges read, in order
  std::unique_ptr<uint8_t[]> block_;
  std::string error_;
};

}  // namespace mv
