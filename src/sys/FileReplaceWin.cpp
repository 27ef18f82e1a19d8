// The file operations on Windows. Paths are UTF-8 inside the program and
// UTF-16 at every system call; both '/' and '\' part folders. A file
// descriptor here is the C runtime's, wrapping the system's handle, so that
// ChunkWriter and ReadFileAt keep their shape.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include "sys/FileReplace.h"
#include "sys/OutputTargets.h"
#include "sys/WideText.h"
#include "sys/WritesInProgress.h"

namespace mv {
namespace {

FileResult Failure(const char* what, std::string_view path, const std::string& reason) {
  std::string text = what;
  text += " \"";
  text += path;
  text += "\": ";
  text += reason;
  return {false, std::move(text)};
}
FileResult Failure(const char* what, std::string_view path, DWORD code) {
  return Failure(what, path, SystemErrorText(code));
}
FileResult Failure(const char* what, std::string_view path, int err) {
  return Failure(what, path, std::string(std::strerror(err)));
}

bool HasZeroByte(std::string_view s) { return s.find('\0') != std::string_view::npos; }
bool IsSlash(char c) { return c == '/' || c == '\\'; }

// Up to and including the last '/' or '\', or the drive of "C:name".
std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos) return path.substr(0, slash + 1);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return {};
}

std::string RandomSuffix() {
  static std::mt19937_64 rng{std::random_device{}() ^ (uint64_t(GetCurrentProcessId()) << 32)};
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (int i = 0; i < 6; ++i) s += kChars[rng() % (sizeof kChars - 1)];
  return s;
}

HANDLE OpenToRead(const std::string& path) {
  return CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Creates ".<name>.XXXXXX" beside `target`; gives the handle, or
// INVALID_HANDLE_VALUE with the system's error code set. Others may delete
// it while it is open, so that the handler of Ctrl-C (which runs on a
// thread of its own while the write goes on) can remove it.
HANDLE CreateTemporary(const std::string& target, std::string& tempPath) {
  const std::string folder = FolderPart(target);
  const std::string name = target.substr(folder.size(), 200);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder + "." + name + "." + RandomSuffix();
    const HANDLE h =
        CreateFileW(WideFromUtf8(tempPath).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(int fd, const uint8_t* data, size_t size, const ChunkWriter& writer) {
  while (size > 0) {
    const size_t piece = std::min<size_t>(size, 1u << 30);
    const ssize_t done = writer ? writer(fd, data, piece) : _write(fd, data, unsigned(piece));
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) {
      errno = EIO;
      return false;
    }
    data += done;
    size -= size_t(done);
  }
  return true;
}

// A console, a pipe or NUL is written to in place: it has no content to
// keep and must not become a file. Gives false when `path` is none of them
// (a file, or nothing yet).
bool IsDeviceOrPipe(const std::string& path) {
  const HANDLE h =
      CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

FileResult WriteInPlace(const std::string& path, std::span<const uint8_t> bytes,
                        const ChunkWriter& writer) {
  const HANDLE h =
      CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Failure("Cannot create file", path, GetLastError());
  const int fd = _open_osfhandle(intptr_t(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return Failure("Cannot create file", path, errno);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size(), writer)) {
    const int err = errno;
    _close(fd);
    return Failure("Cannot write file", path, err);
  }
  _close(fd);
  return {true, {}};
}

// Puts the finished temporary file in the place of `target`. An existing
// file is replaced with ReplaceFileW, which keeps its attributes, access
// rights and creation time; where that cannot be done (a file system
// without it), or for a new file, MoveFileExW renames in one step.
bool PutInPlace(const std::wstring& temp, const std::wstring& target, bool replacing) {
  if (replacing && ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return true;
  return MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Reads an open file to its end; the caller closes it. A recording is read
// 12 bytes first and then only as far as RecordingReadLimit allows.
ReadFileResult ReadOpenHandle(HANDLE h, const std::string& path, bool recording) {
  ReadFileResult result;
  LARGE_INTEGER size{};
  size_t expected = 0;
  const bool disk = GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size);
  if (disk && size.QuadPart > 0) expected = size_t(size.QuadPart);
  uint64_t limit = recording ? kRecordingHeadBytes : UINT64_MAX;
  bool limitKnown = !recording;
  // One byte of room beyond the size shows a file that grew meanwhile.
  ByteBuffer& buffer = result.Bytes;
  buffer = ByteBuffer::Uninitialised(std::max<size_t>(expected + 1, 65536));
  size_t filled = 0;
  for (;;) {
    if (filled == limit) {
      if (limitKnown) break;
      limit = RecordingReadLimit(
          buffer.data(), filled,
          disk ? std::optional<uint64_t>(uint64_t(size.QuadPart)) : std::nullopt);
      limitKnown = true;
      if (filled >= limit) break;
    }
    if (filled == buffer.size())
      buffer.resize(size_t(std::min<uint64_t>(uint64_t(buffer.size()) * 2, limit)));
    const DWORD want = DWORD(
        std::min<uint64_t>(std::min<size_t>(buffer.size() - filled, 1u << 30), limit - filled));
    DWORD got = 0;
    if (!ReadFile(h, buffer.data() + filled, want, &got, nullptr)) {
      const DWORD err = GetLastError();
      if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) break;  // the writer is done
      buffer.clear();
      result.Error = Failure("Cannot read file", path, err).Error;
      return result;
    }
    if (got == 0) break;
    filled += got;
  }
  buffer.resize(filled);
  result.Ok = true;
  return result;
}

// Reads an open file to its end and closes it.
ReadFileResult ReadOpenFile(HANDLE h, const std::string& path, bool recording = false) {
  ReadFileResult result = ReadOpenHandle(h, path, recording);
  CloseHandle(h);
  return result;
}

HANDLE OpenForReading(const std::string& path, std::string& error) {
  if (HasZeroByte(path)) {
    error = Failure("Cannot open file", path, EINVAL).Error;
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE h = OpenToRead(path);
  if (h == INVALID_HANDLE_VALUE) error = Failure("Cannot open file", path, GetLastError()).Error;
  return h;
}

}  // namespace

ReadFileResult ReadWholeFile(const std::string& path) {
  ReadFileResult result;
  const HANDLE h = OpenForReading(path, result.Error);
  if (h == INVALID_HANDLE_VALUE) return result;
  return ReadOpenFile(h, path);
}

ReadFileResult ReadRecordingFile(const std::string& path) {
  ReadFileResult result;
  if (HasZeroByte(path)) {
    result.Error = Failure("Cannot open file", path, EINVAL).Error;
    return result;
  }
  // A folder reads as it always did, with the reason Linux gives.
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    result.Error = Failure("Cannot read file", path, EISDIR).Error;
    return result;
  }
  const HANDLE h = OpenForReading(path, result.Error);
  if (h == INVALID_HANDLE_VALUE) return result;
  // A pipe or a device would hold the window up or never end.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    result.Error = "Cannot open file \"" + path + "\": not a regular file";
    return result;
  }
  return ReadOpenFile(h, path, true);
}

ReadFileResult ReadRecordingStream(int fd, const std::string& path) {
  const HANDLE h = HANDLE(_get_osfhandle(fd));
  ReadFileResult result;
  if (h == INVALID_HANDLE_VALUE)
    result.Error = Failure("Cannot read file", path, EBADF).Error;
  else
    result = ReadOpenHandle(h, path, true);
  _close(fd);
  return result;
}

BlockFileResult OpenForBlocks(const std::string& path) {
  BlockFileResult result;
  const HANDLE h = OpenForReading(path, result.Error);
  if (h == INVALID_HANDLE_VALUE) return result;
  LARGE_INTEGER size{};
  HANDLE mapping = nullptr;
  const void* view = nullptr;
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size) && size.QuadPart > 0) {
    mapping = CreateFileMappingW(h, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping) view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  }
  const int fd = view ? _open_osfhandle(intptr_t(h), _O_RDONLY | _O_BINARY) : -1;
  if (fd < 0) {
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
    ReadFileResult whole = ReadOpenFile(h, path);
    result.Ok = whole.Ok;
    result.View = std::move(whole.Bytes);
    result.Error = std::move(whole.Error);
    return result;
  }
  result.View = ByteBuffer::External(static_cast<const uint8_t*>(view), size_t(size.QuadPart),
                                     [view, mapping, fd] {
                                       UnmapViewOfFile(view);
                                       CloseHandle(mapping);
                                       _close(fd);
                                     });
  result.Fd = fd;
  result.Ok = true;
  return result;
}

ssize_t ReadFileAt(int fd, int64_t offset, uint8_t* into, size_t size) {
  const HANDLE h = HANDLE(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  size_t done = 0;
  while (done < size) {
    const uint64_t at = uint64_t(offset) + done;
    OVERLAPPED where{};
    where.Offset = DWORD(at);
    where.OffsetHigh = DWORD(at >> 32);
    DWORD got = 0;
    const DWORD want = DWORD(std::min<size_t>(size - done, 1u << 30));
    if (!ReadFile(h, into + done, want, &got, &where)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      errno = EIO;
      return -1;
    }
    if (got == 0) break;
    done += got;
  }
  return ssize_t(done);
}

int WriteToDescriptor(int fd, std::span<const uint8_t> bytes, const ChunkWriter& writer) {
  return WriteAll(fd, bytes.data(), bytes.size(), writer) ? 0 : errno;
}

// No descriptor names here (DescriptorOfName gives none on Windows), and no
// writing into the file itself: ReplaceFileW keeps what Linux keeps by
// hand (attributes, access rights). A file with other hard links (NTFS has
// them) is still replaced by a new file, and those other names keep the
// old content.
FileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                               const ChunkWriter& writer) {
  if (path.empty()) return Failure("Cannot create file", path, ENOENT);
  if (HasZeroByte(path)) return Failure("Cannot create file", path, EINVAL);
  if (IsSlash(path.back())) return Failure("Cannot create file", path, EISDIR);
  const std::wstring target = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
  if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Failure("Cannot create file", path, EISDIR);
  if (IsDeviceOrPipe(path)) return WriteInPlace(path, bytes, writer);

  std::string tempPath;
  const HANDLE h = CreateTemporary(path, tempPath);
  if (h == INVALID_HANDLE_VALUE) return Failure("Cannot create file", path, GetLastError());
  const std::wstring temp = WideFromUtf8(tempPath);
  const int slot = WritesInProgress::AddTemporary(tempPath.c_str());
  auto drop = [&] {
    DeleteFileW(temp.c_str());
    WritesInProgress::Remove(slot);
  };
  const int fd = _open_osfhandle(intptr_t(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    const int err = errno;
    CloseHandle(h);
    drop();
    return Failure("Cannot create file", path, err);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size(), writer)) {
    const int err = errno;
    _close(fd);
    drop();
    return Failure("Cannot write file", path, err);
  }
  if (!FlushFileBuffers(h)) {
    const DWORD err = GetLastError();
    _close(fd);
    drop();
    return Failure("Cannot write file", path, err);
  }
  _close(fd);
  // The new file takes the old one's hidden, system and archive marks
  // first, as on Linux it takes the old permission bits, whichever call
  // puts it in place.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (replacing && (attributes & kKept) != 0)
    SetFileAttributesW(temp.c_str(), attributes & kKept);  // best effort, like ReplaceFileW's
  if (!PutInPlace(temp, target, replacing)) {
    const DWORD err = GetLastError();
    drop();
    return Failure("Cannot replace file", path, err);
  }
  WritesInProgress::Remove(slot);
  return {true, {}};
}

FileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const ChunkWriter& writer) {
  return WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
      writer);
}

std::string RenameFailureText(const std::string& oldPath, std::string_view newName, int err) {
  return Failure("Cannot rename file", oldPath, err).Error + " (new name \"" + FolderPart(oldPath) +
         std::string(newName) + "\")";
}

// Windows has no hard-link road to take: MoveFileExW without
// MOVEFILE_REPLACE_EXISTING refuses an existing name on every file system,
// so both methods are the same call.
FileResult RenameNoReplace(const std::string& oldPath, std::string_view newName,
                           RenameMethod method, const FileIdentity* expected) {
  (void)method;
  if (oldPath.empty()) return Failure("Cannot rename file", oldPath, ENOENT);
  if (HasZeroByte(oldPath)) return Failure("Cannot rename file", oldPath, EINVAL);
  if (newName.empty() || newName == "." || newName == ".." ||
      newName.find_first_of("/\\:") != std::string_view::npos || HasZeroByte(newName)) {
    std::string text = "Cannot rename file \"" + oldPath + "\" to \"";
    text += newName;
    text += "\": not a file name";
    return {false, std::move(text)};
  }
  // Checked by name just before the rename: what is left is the moment
  // between the two calls.
  if (expected && IdentityOf(oldPath) != *expected)
    return {false,
            "Cannot rename file \"" + oldPath + "\": it is no longer the file that was read"};
  const std::string newPath = FolderPart(oldPath) + std::string(newName);
  if (!MoveFileExW(WideFromUtf8(oldPath).c_str(), WideFromUtf8(newPath).c_str(),
                   MOVEFILE_WRITE_THROUGH)) {
    return {false, Failure("Cannot rename file", oldPath, GetLastError()).Error + " (new name \"" +
                       newPath + "\")"};
  }
  return {true, {}};
}

// GetFileAttributesW does not follow a symbolic link: a dangling one counts.
bool NameExists(const std::string& path) {
  return !HasZeroByte(path) &&
         GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FileResult CopyWholeFile(const std::string& source, const std::string& destination,
                         const ChunkWriter& writer) {
  const ReadFileResult in = ReadWholeFile(source);
  if (!in.Ok) return {false, in.Error};
  const std::span<const uint8_t> bytes(in.Bytes.data(), in.Bytes.size());
  return WriteFileAtomically(destination, bytes, writer);
}

}  // namespace mv
