#include "sys/RecordingInput.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "recording/Container.h"
#include "sys/FileReplace.h"

namespace mv {
namespace {

// Blocks of the scan: small enough to stay in the processor's cache.
constexpr size_t kBlockBytes = size_t{256} << 10;
// The header read first; a receiver's recording has its samples from byte 44.
constexpr size_t kHeaderBytes = size_t{64} << 10;

}  // namespace

RecordingInput::~RecordingInput() {
  if (fd_ >= 0) close(fd_);
}

bool RecordingInput::Open(const std::string& path) {
  path_ = path;
  if (path.find('\0') != std::string::npos) {
    error_ = "Cannot open file \"" + path + "\": " + std::strerror(EINVAL);
    return false;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error_ = "Cannot open file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  if (fstat(fd, &opened_) != 0 || !S_ISREG(opened_.st_mode) || opened_.st_size == 0) {
    // A pipe, a device, a folder or an empty file: read whole, and only
    // as far as its header allows.
    identity_ = {opened_.st_dev, opened_.st_ino};
    ReadFileResult whole = ReadRecordingStream(fd, path);
    error_ = std::move(whole.Error);
    view_ = std::move(whole.Bytes);
    return whole.Ok;
  }
  fd_ = fd;
  identity_ = {opened_.st_dev, opened_.st_ino};
  posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);  // a hint; a refusal changes nothing
  uint8_t head[kRecordingHeadBytes] = {};
  const ssize_t got = ReadFileAt(fd_, 0, head, sizeof head);
  if (got < 0) {
    error_ = "Cannot read file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  // Fewer bytes than the size said: the file was cut between the two looks.
  if (uint64_t(got) < std::min<uint64_t>(sizeof head, uint64_t(opened_.st_size))) return Changed();
  size_ = size_t(RecordingReadLimit(head, size_t(got), uint64_t(opened_.st_size)));
  size_ = std::min<uint64_t>(size_, uint64_t(opened_.st_size));
  // Untouched pages of an anonymous mapping are never backed: a recording
  // of hours costs only the pages of its header and of a clip.
  void* map = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (map == MAP_FAILED) {
    error_ = "Cannot read file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  stretch_ = static_cast<uint8_t*>(map);
  const size_t size = size_;
  view_ = ByteBuffer::External(stretch_, size_, [map, size] { munmap(map, size); });
  std::memcpy(stretch_, head, std::min<size_t>(size_, sizeof head));
  return FillHeader();
}

// Reads the header and every chunk before "data": the container check and
// a clip's image look at them. Doubles the bytes read until the walk over
// them finds "data" inside them, or the walk has seen the whole file.
bool RecordingInput::FillHeader() {
  size_t filled = std::min(size_, kRecordingHeadBytes);
  for (size_t want = std::min(size_, kHeaderBytes);; want = std::min(size_, want * 2)) {
    if (!Fill(int64_t(filled), int64_t(want))) return false;
    filled = want;
    const ContainerInfo c = WalkContainer(stretch_, filled);
    if (c.status == ContainerInfo::Status::Refused || filled == size_) return true;
    if (c.status == ContainerInfo::Status::Ok) return true;  // "data" found inside
  }
}

ByteBuffer RecordingInput::TakeView() { return std::move(view_); }

size_t RecordingInput::Read(int64_t offset, size_t size, const uint8_t*& data) {
  if (!block_) block_ = std::make_unique_for_overwrite<uint8_t[]>(kBlockBytes);
  size = std::min(size, kBlockBytes);
  const ssize_t got = ReadFileAt(fd_, offset, block_.get(), size);
  if (got < 0) {
    error_ = "Cannot read file \"" + path_ + "\": " + std::strerror(errno);
    return 0;
  }
  // Fewer bytes than the file had when it was opened: it was cut meanwhile.
  if (size_t(got) < size && uint64_t(offset) + size <= size_ && !Changed()) return 0;
  data = block_.get();
  return size_t(got);
}

bool RecordingInput::Fill(int64_t from, int64_t to) {
  if (!stretch_) return true;  // read whole: every byte is there
  from = std::clamp<int64_t>(from, 0, int64_t(size_));
  to = std::clamp<int64_t>(to, from, int64_t(size_));
  const ssize_t got = ReadFileAt(fd_, from, stretch_ + from, size_t(to - from));
  if (got < 0) {
    error_ = "Cannot read file \"" + path_ + "\": " + std::strerror(errno);
    return false;
  }
  if (got < to - from) return Changed();
  return true;
}

bool RecordingInput::Unchanged() {
  if (fd_ < 0 || !error_.empty()) return error_.empty();
  struct stat now;
  if (fstat(fd_, &now) != 0 || now.st_size != opened_.st_size ||
      now.st_mtim.tv_sec != opened_.st_mtim.tv_sec ||
      now.st_mtim.tv_nsec != opened_.st_mtim.tv_nsec)
    return Changed();
  return true;
}

bool RecordingInput::Changed() {
  error_ = "Cannot read file \"" + path_ + "\": the file changed while it was read";
  return false;
}

}  // namespace mv
