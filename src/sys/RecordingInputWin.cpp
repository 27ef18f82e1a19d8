// RecordingInput on Windows: the file is opened with CreateFileW and wrapped in
// a C runtime descriptor, so that ReadFileAt reads it with ReadFile at an
// offset; the stretch for the header and a clip is committed with
// VirtualAlloc, whose pages the system backs only where they are written.
// The size and the last write time tell a file changed meanwhile.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "recording/Container.h"
#include "sys/FileReplace.h"
#include "sys/RecordingInput.h"
#include "sys/WideText.h"

namespace mv {
namespace {

// Blocks of the scan: small enough to stay in the processor's cache.
constexpr size_t kBlockBytes = size_t{256} << 10;
// The header read first; a receiver's recording has its samples from byte 44.
constexpr size_t kHeaderBytes = size_t{64} << 10;

uint64_t WriteTime(HANDLE h) {
  FILETIME written{};
  if (!GetFileTime(h, nullptr, nullptr, &written)) return 0;
  return uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime;
}

}  // namespace

RecordingInput::~RecordingInput() {
  if (fd_ >= 0) _close(fd_);
}

bool RecordingInput::Open(const std::string& path) {
  path_ = path;
  if (path.find('\0') != std::string::npos) {
    error_ = "Cannot open file \"" + path + "\": " + std::strerror(EINVAL);
    return false;
  }
  // A folder gives the reason Linux gives when it is read.
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error_ = "Cannot read file \"" + path + "\": " + std::strerror(EISDIR);
    return false;
  }
  const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error_ = "Cannot open file \"" + path + "\": " + SystemErrorText(GetLastError());
    return false;
  }
  const int fd = _open_osfhandle(intptr_t(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    error_ = "Cannot open file \"" + path + "\": " + std::strerror(errno);
    CloseHandle(h);
    return false;
  }
  LARGE_INTEGER size{};
  const bool disk = GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size);
  if (const std::optional<FileIdentity> id = IdentityOf(fd)) identity_ = *id;
  if (!disk || size.QuadPart == 0) {
    // A pipe, a device or an empty file: read whole, and only as far as
    // its header allows.
    ReadFileResult whole = ReadRecordingStream(fd, path);
    error_ = std::move(whole.Error);
    view_ = std::move(whole.Bytes);
    return whole.Ok;
  }
  fd_ = fd;
  openedSize_ = size.QuadPart;
  openedWrite_ = WriteTime(h);
  uint8_t head[kRecordingHeadBytes] = {};
  const ssize_t got = ReadFileAt(fd_, 0, head, sizeof head);
  if (got < 0) {
    error_ = "Cannot read file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  // Fewer bytes than the size said: the file was cut between the two looks.
  if (uint64_t(got) < std::min<uint64_t>(sizeof head, uint64_t(openedSize_))) return Changed();
  size_ = size_t(RecordingReadLimit(head, size_t(got), uint64_t(openedSize_)));
  size_ = std::min<uint64_t>(size_, uint64_t(openedSize_));
  // Committed pages that are never written are never backed: a recording
  // of hours costs only the pages of its header and of a clip.
  void* map = VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!map) {
    error_ = "Cannot read file \"" + path + "\": " + SystemErrorText(GetLastError());
    return false;
  }
  stretch_ = static_cast<uint8_t*>(map);
  view_ = ByteBuffer::External(stretch_, size_, [map] { VirtualFree(map, 0, MEM_RELEASE); });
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
  const HANDLE h = HANDLE(_get_osfhandle(fd_));
  LARGE_INTEGER now{};
  if (!GetFileSizeEx(h, &now) || now.QuadPart != openedSize_ || WriteTime(h) != openedWrite_)
    return Changed();
  return true;
}

bool RecordingInput::Changed() {
  error_ = "Cannot read file \"" + path_ + "\": the file changed while it was read";
  return false;
}

}  // namespace mv
