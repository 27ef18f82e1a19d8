// Reading a file whole, the same on every system: how far a recording is
// read, and the loop that reads it.
#include "sys/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "sys/FileResult.h"
#include "sys/SystemHalves.h"

namespace mv {

bool IsRecordingHead(const uint8_t* head, size_t size) {
  return size >= kRecordingHeadBytes && std::memcmp(head, "RIFF", 4) == 0 &&
         std::memcmp(head + 8, "WAVE", 4) == 0;
}

uint64_t RecordingReadLimit(const uint8_t* head, size_t size, std::optional<uint64_t> regularSize) {
  if (!IsRecordingHead(head, size)) return std::min<uint64_t>(size, kRecordingHeadBytes);
  const uint64_t declared = uint64_t{head[4]} | uint64_t{head[5]} << 8 | uint64_t{head[6]} << 16 |
                            uint64_t{head[7]} << 24;
  uint64_t limit = declared + 8;
  if (regularSize) limit = std::max(limit, *regularSize);
  return std::min(limit, kRecordingMaxBytes);
}

ReadFileResult ReadOpenFile(int fd, const std::string& path, bool recording) {
  ReadFileResult result;
  const std::optional<uint64_t> regularSize = PrepareSequentialRead(fd);
  const size_t expected = size_t(regularSize.value_or(0));
  uint64_t limit = recording ? kRecordingHeadBytes : UINT64_MAX;
  bool limitKnown = !recording;
  // Read to the end rather than trusting the size: the file may change.
  // One byte of room beyond the size shows a file that grew meanwhile.
  ByteBuffer& buffer = result.Bytes;
  buffer = ByteBuffer::Uninitialised(std::max<size_t>(expected + 1, 65536));
  AdviseHugePages(buffer);
  size_t filled = 0;
  for (;;) {
    if (filled == limit) {
      if (limitKnown) break;
      limit = RecordingReadLimit(buffer.data(), filled, regularSize);
      limitKnown = true;
      if (filled >= limit) break;
    }
    if (filled == buffer.size()) {
      buffer.resize(size_t(std::min<uint64_t>(uint64_t(buffer.size()) * 2, limit)));
      AdviseHugePages(buffer);
    }
    const size_t want = size_t(std::min<uint64_t>(buffer.size() - filled, limit - filled));
    std::string reason;
    const int64_t got = ReadSome(fd, buffer.data() + filled, want, reason);
    if (got < 0) {
      CloseFile(fd);
      buffer.clear();
      result.Error = FileFailure("Cannot read file", path, reason).Error;
      return result;
    }
    if (got == 0) break;
    filled += size_t(got);
  }
  CloseFile(fd);
  buffer.resize(filled);
  result.Ok = true;
  return result;
}

int OpenNamedToRead(const std::string& path, std::string& error) {
  if (HasZeroByte(path)) {
    error = FileFailure("Cannot open file", path, EINVAL).Error;
    return -1;
  }
  std::string reason;
  const int fd = OpenToRead(path, reason);
  if (fd < 0) error = FileFailure("Cannot open file", path, reason).Error;
  return fd;
}

bool ReadFilePieces(const std::string& path, const std::vector<FilePiece>& pieces,
                    std::vector<uint8_t>& out, std::vector<size_t>& counts, std::string& error,
                    uint64_t* fileSize) {
  OpenedFile file;
  std::string reason;
  if (HasZeroByte(path)) {
    error = FileFailure("Cannot open file", path, EINVAL).Error;
    return false;
  }
  // Never waited on: a pipe that took a recording's place is refused.
  if (!OpenWithoutBlocking(path, file, reason)) {
    error = FileFailure("Cannot open file", path, reason).Error;
    return false;
  }
  if (file.Kind != FileKind::Regular) {
    CloseFile(file.Fd);
    error = FileFailure("Cannot open file", path, "not a regular file").Error;
    return false;
  }
  if (fileSize) *fileSize = file.Size;
  counts.clear();
  for (const FilePiece& piece : pieces) {
    const size_t at = out.size();
    out.resize(at + piece.Size);
    const int64_t n = ReadFileAt(file.Fd, piece.Offset, out.data() + at, piece.Size);
    if (n < 0) {
      const int err = errno;
      CloseFile(file.Fd);
      out.resize(at);
      error = FileFailure("Cannot read file", path, err).Error;
      return false;
    }
    out.resize(at + static_cast<size_t>(n));
    counts.push_back(static_cast<size_t>(n));
  }
  CloseFile(file.Fd);
  return true;
}

ReadFileResult ReadWholeFile(const std::string& path) {
  ReadFileResult result;
  const int fd = OpenNamedToRead(path, result.Error);
  if (fd < 0) return result;
  return ReadOpenFile(fd, path);
}

namespace {

// Opens `path` when it names a regular file, without waiting on a FIFO; else
// nothing, with the error naming the file in `error`.
std::optional<OpenedFile> OpenRegularFile(const std::string& path, std::string& error) {
  if (HasZeroByte(path)) {
    error = FileFailure("Cannot open file", path, EINVAL).Error;
    return std::nullopt;
  }
  OpenedFile file;
  std::string reason;
  if (!OpenWithoutBlocking(path, file, reason)) {
    error = FileFailure("Cannot open file", path, reason).Error;
    return std::nullopt;
  }
  if (file.Kind != FileKind::Regular) {
    CloseFile(file.Fd);
    // A folder reads as it always did; anything else would block or never end.
    error = file.Kind == FileKind::Folder
                ? FileFailure("Cannot read file", path, EISDIR).Error
                : FileFailure("Cannot open file", path, "not a regular file").Error;
    return std::nullopt;
  }
  return file;
}

}  // namespace

ReadFileResult ReadRecordingFile(const std::string& path) {
  ReadFileResult result;
  const std::optional<OpenedFile> file = OpenRegularFile(path, result.Error);
  if (!file) return result;
  return ReadOpenFile(file->Fd, path, true);
}

bool ReadFileRange(const std::string& path, int64_t offset, uint64_t size,
                   const std::function<bool(std::span<const uint8_t>)>& take, uint64_t& handed,
                   std::string& error) {
  handed = 0;
  error.clear();
  const std::optional<OpenedFile> file = OpenRegularFile(path, error);
  if (!file) return false;
  std::vector<uint8_t> piece(size_t(std::min<uint64_t>(size, uint64_t{1} << 20)));
  while (handed < size) {
    const size_t want = size_t(std::min<uint64_t>(size - handed, piece.size()));
    const int64_t n = ReadFileAt(file->Fd, offset + int64_t(handed), piece.data(), want);
    if (n < 0) {
      const int err = errno;
      CloseFile(file->Fd);
      error = FileFailure("Cannot read file", path, err).Error;
      return false;
    }
    if (n == 0) break;
    handed += uint64_t(n);
    if (!take(std::span<const uint8_t>(piece.data(), size_t(n)))) {
      CloseFile(file->Fd);
      return false;
    }
  }
  CloseFile(file->Fd);
  return true;
}

bool ReadBoundedFileInPieces(const std::string& path, uint64_t maxBytes, const FilePieceTaker& take,
                             std::string& error) {
  const std::optional<OpenedFile> file = OpenRegularFile(path, error);
  if (!file) return false;
  const auto tooLarge = [&] {
    CloseFile(file->Fd);
    error = FileFailure("Cannot read file", path,
                        "larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB")
                .Error;
    return false;
  };
  if (file->Size > maxBytes) return tooLarge();
  std::vector<uint8_t> piece(size_t{1} << 20);
  uint64_t done = 0;
  for (;;) {
    std::string reason;
    const int64_t got = ReadSome(file->Fd, piece.data(), piece.size(), reason);
    if (got < 0) {
      CloseFile(file->Fd);
      error = FileFailure("Cannot read file", path, reason).Error;
      return false;
    }
    if (got == 0) break;
    done += uint64_t(got);
    if (done > maxBytes) return tooLarge();
    if (!take(piece.data(), size_t(got), done, std::max(done, file->Size))) break;
  }
  CloseFile(file->Fd);
  return true;
}

ReadFileResult ReadRecordingStream(int fd, const std::string& path) {
  return ReadOpenFile(fd, path, true);
}

}  // namespace mv
