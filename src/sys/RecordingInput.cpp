// The recording reader, the same on every system; the halves open the
// file (FileRead*) and give the stretch (RecordingInputPosix.cpp,
// RecordingInputWin.cpp).
#include "sys/RecordingInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "sys/FileRead.h"
#include "sys/FileResult.h"
#include "sys/SystemHalves.h"

namespace mv {
namespace {

// Blocks of the scan: small enough to stay in the processor's cache.
constexpr size_t kBlockBytes = size_t{256} << 10;
// The header read first; a receiver's recording has its samples from byte 44.
constexpr size_t kHeaderBytes = size_t{64} << 10;

}  // namespace

RecordingInput::~RecordingInput() { CloseFile(fd_); }

bool RecordingInput::Open(const std::string& path, Options options) {
  path_ = path;
  options_ = options;
  if (HasZeroByte(path)) {
    error_ = FileFailure("Cannot open file", path, EINVAL).Error;
    return false;
  }
  OpenedFile file;
  std::string reason;
  if (!OpenWithoutBlocking(path, file, reason)) {
    error_ = FileFailure("Cannot open file", path, reason).Error;
    return false;
  }
  identity_ = file.Identity;
  if (file.Kind == FileKind::Folder) {
    CloseFile(file.Fd);
    error_ = FileFailure("Cannot read file", path, EISDIR).Error;
    return false;
  }
  if (file.Kind == FileKind::Other) {
    if (options.accept == Accept::RegularFilesOnly) {
      CloseFile(file.Fd);
      error_ = FileFailure("Cannot open file", path, "not a regular file").Error;
      return false;
    }
    ReadyToStream(file.Fd);
    return ReadWhole(file.Fd);
  }
  // Nothing to read block by block: read whole, which costs nothing.
  if (file.Size == 0) return ReadWhole(file.Fd);

  fd_ = file.Fd;
  opened_ = file.Stamp;
  PrepareSequentialRead(fd_);
  uint8_t head[kRecordingHeadBytes] = {};
  const int64_t got = ReadFileAt(fd_, 0, head, sizeof head);
  if (got < 0) return Failed(errno);
  // Fewer bytes than the size said: the file was cut between the two looks.
  if (uint64_t(got) < std::min<uint64_t>(sizeof head, file.Size)) return Changed();
  size_ = size_t(std::min(RecordingReadLimit(head, size_t(got), file.Size), file.Size));
  // Untouched pages are never backed: unless every block is kept, a
  // recording of hours costs only the pages of its header and of a clip.
  stretch_ = MapStretch(size_, options.keep == Keep::Everything, reason);
  if (!stretch_) {
    error_ = FileFailure("Cannot read file", path, reason).Error;
    return false;
  }
  uint8_t* const stretch = stretch_;
  const size_t size = size_;
  view_ = ByteBuffer::External(stretch_, size_, [stretch, size] { UnmapStretch(stretch, size); });
  const size_t headBytes = std::min<size_t>(size_, sizeof head);
  std::memcpy(stretch_, head, headBytes);
  MarkFilled(0, int64_t(headBytes));
  return FillHeader();
}

// A pipe, a device or an empty file: read whole, and only as far as its
// header allows.
bool RecordingInput::ReadWhole(int fd) {
  ReadFileResult whole = ReadRecordingStream(fd, path_);
  error_ = std::move(whole.Error);
  view_ = std::move(whole.Bytes);
  return whole.Ok;
}

// Reads the header and every chunk before "data": the container check and
// a clip's image look at them. Doubles the bytes read until the check
// finds them all there, or the whole file has been read.
bool RecordingInput::FillHeader() {
  size_t filled = std::min(size_, kRecordingHeadBytes);
  for (size_t want = std::min(size_, kHeaderBytes);; want = std::min(size_, want * 2)) {
    if (!Fill(int64_t(filled), int64_t(want))) return false;
    filled = want;
    if (filled == size_ || headerComplete_(stretch_, filled)) return true;
  }
}

ByteBuffer RecordingInput::TakeView() { return std::move(view_); }

size_t RecordingInput::Read(int64_t offset, size_t size, const uint8_t*& data) {
  if (options_.keep == Keep::Everything) {
    // Straight into the view, where the block stays.
    if (offset < 0 || uint64_t(offset) >= size_) return 0;
    size = std::min<size_t>(size, size_ - size_t(offset));
    if (!Fill(offset, offset + int64_t(size))) return 0;
    data = stretch_ + offset;
    return size;
  }
  if (!block_) block_ = std::make_unique_for_overwrite<uint8_t[]>(kBlockBytes);
  data = block_.get();
  return ReadBlock(offset, std::min(size, kBlockBytes), block_.get(), error_);
}

size_t RecordingInput::ReadBlock(int64_t offset, size_t size, uint8_t* into,
                                 std::string& error) const {
  const int64_t got = ReadFileAt(fd_, offset, into, size);
  if (got < 0) return Failed(errno, error);
  // Fewer bytes than the file had when it was opened: it was cut meanwhile.
  if (size_t(got) < size && uint64_t(offset) + size <= size_) return Changed(error);
  return size_t(got);
}

// The second reader: its own block, the same file and checks; its error is
// handed to its owner when it is destroyed, on the owner's thread, once
// the scan's threads have met again.
class RecordingInput::Part : public SampleBlocks {
 public:
  explicit Part(RecordingInput& owner) : owner_(owner) {}
  ~Part() override {
    if (!error_.empty() && owner_.error_.empty()) owner_.error_ = error_;
  }
  size_t Read(int64_t offset, size_t size, const uint8_t*& data) override {
    if (!error_.empty()) return 0;
    data = block_.get();
    return owner_.ReadBlock(offset, std::min(size, kBlockBytes), block_.get(), error_);
  }

 private:
  RecordingInput& owner_;
  std::unique_ptr<uint8_t[]> block_ = std::make_unique_for_overwrite<uint8_t[]>(kBlockBytes);
  std::string error_;
};

std::unique_ptr<SampleBlocks> RecordingInput::SecondReader() {
  if (fd_ < 0 || options_.keep != Keep::HeaderAndClips) return nullptr;
  return std::make_unique<Part>(*this);
}

bool RecordingInput::Fill(int64_t from, int64_t to) {
  if (!stretch_) return true;  // read whole: every byte is there
  from = std::clamp<int64_t>(from, 0, int64_t(size_));
  to = std::clamp<int64_t>(to, from, int64_t(size_));
  const int64_t got = ReadFileAt(fd_, from, stretch_ + from, size_t(to - from));
  if (got < 0) return Failed(errno);
  if (got < to - from) return Changed();
  MarkFilled(from, to);
  return true;
}

void RecordingInput::Forget(int64_t from, int64_t to) {
  if (!stretch_ || options_.keep == Keep::Everything) return;
  from = std::clamp<int64_t>(from, 0, int64_t(size_));
  to = std::clamp<int64_t>(to, from, int64_t(size_));
  if (from == to) return;
  ForgetStretchPages(stretch_ + from, size_t(to - from));
  // Whole pages only are given back; the range counts as not read at all,
  // so that Complete reads it again.
  std::vector<std::pair<int64_t, int64_t>> kept;
  for (const auto& [a, b] : filled_) {
    if (b <= from || a >= to) {
      kept.emplace_back(a, b);
      continue;
    }
    if (a < from) kept.emplace_back(a, from);
    if (b > to) kept.emplace_back(to, b);
  }
  filled_ = std::move(kept);
}

bool RecordingInput::Complete() {
  if (!stretch_ || !error_.empty()) return error_.empty();
  int64_t at = 0;
  const std::vector<std::pair<int64_t, int64_t>> read = filled_;  // Fill adds to filled_
  for (const auto& [from, to] : read) {
    if (at < from && !Fill(at, from)) return false;
    at = std::max(at, to);
  }
  return Fill(at, int64_t(size_));
}

// Kept in order and merged: the scan's blocks follow each other, so the
// list stays a handful of ranges long.
void RecordingInput::MarkFilled(int64_t from, int64_t to) {
  if (from >= to) return;
  if (!filled_.empty() && filled_.back().first <= from && from <= filled_.back().second) {
    filled_.back().second = std::max(filled_.back().second, to);
    return;
  }
  filled_.emplace_back(from, to);
  std::sort(filled_.begin(), filled_.end());
  std::vector<std::pair<int64_t, int64_t>> merged;
  for (const auto& range : filled_) {
    if (!merged.empty() && range.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, range.second);
    else
      merged.push_back(range);
  }
  filled_ = std::move(merged);
}

bool RecordingInput::Unchanged() {
  if (fd_ < 0 || !error_.empty()) return error_.empty();
  const std::optional<FileStamp> now = StampOf(fd_);
  if (!now || *now != opened_) return Changed();
  return true;
}

bool RecordingInput::Failed(int err, std::string& error) const {
  error = FileFailure("Cannot read file", path_, err).Error;
  return false;
}

bool RecordingInput::Changed(std::string& error) const {
  error = FileFailure("Cannot read file", path_, "the file changed while it was read").Error;
  return false;
}

}  // namespace mv
