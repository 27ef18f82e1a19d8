// Reading a file on Windows: paths are UTF-8 inside the program and UTF-16
// at every system call. The file is opened with CreateFileW and wrapped in
// a C runtime descriptor; it is read with ReadFile, at an offset for the
// block reader, and mapped with CreateFileMappingW for its view.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sys/FileRead.h"
#include "sys/FileResult.h"
#include "sys/SystemHalves.h"
#include "sys/WideText.h"

namespace mv {
namespace {

HANDLE HandleOf(int fd) { return fd < 0 ? INVALID_HANDLE_VALUE : HANDLE(_get_osfhandle(fd)); }

// The last write time, in steps of 100 ns; 0 when the system tells none.
int64_t WriteTime(HANDLE h) {
  FILETIME written{};
  if (!GetFileTime(h, nullptr, nullptr, &written)) return 0;
  return int64_t(uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime);
}

// Wraps an open handle in a descriptor; -1 with the reason, the handle closed.
int DescriptorOf(HANDLE h, std::string& reason) {
  const int fd = _open_osfhandle(intptr_t(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    reason = std::strerror(errno);
    CloseHandle(h);
  }
  return fd;
}

}  // namespace

int OpenToRead(const std::string& path, std::string& reason) {
  const HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    reason = SystemErrorText(GetLastError());
    return -1;
  }
  return DescriptorOf(h, reason);
}

void CloseFile(int fd) {
  if (fd >= 0) _close(fd);
}

// FILE_FLAG_SEQUENTIAL_SCAN at the opening was the hint.
std::optional<uint64_t> PrepareSequentialRead(int fd) {
  const HANDLE h = HandleOf(fd);
  LARGE_INTEGER size{};
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) return std::nullopt;
  return uint64_t(size.QuadPart);
}

int64_t ReadSome(int fd, uint8_t* into, size_t size, std::string& reason) {
  const HANDLE h = HandleOf(fd);
  if (h == INVALID_HANDLE_VALUE) {
    reason = std::strerror(EBADF);
    return -1;
  }
  DWORD got = 0;
  if (!ReadFile(h, into, DWORD(std::min<size_t>(size, 1u << 30)), &got, nullptr)) {
    const DWORD err = GetLastError();
    if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return 0;  // the writer is done
    reason = SystemErrorText(err);
    return -1;
  }
  return got;
}

// The system decides on large pages by itself.
void AdviseHugePages(ByteBuffer& buffer) { (void)buffer; }

// CreateFileW never waits: a pipe without a free end fails at once.
bool OpenWithoutBlocking(const std::string& path, OpenedFile& file, std::string& reason) {
  // A folder is not opened (only FILE_FLAG_BACKUP_SEMANTICS would open it):
  // it reads with the reason Linux gives.
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    file.Fd = -1;
    file.Kind = FileKind::Folder;
    return true;
  }
  const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    reason = SystemErrorText(GetLastError());
    return false;
  }
  const int fd = DescriptorOf(h, reason);
  if (fd < 0) return false;
  LARGE_INTEGER size{};
  file.Fd = fd;
  file.Kind = GetFileType(h) == FILE_TYPE_DISK ? FileKind::Regular : FileKind::Other;
  if (file.Kind == FileKind::Regular && GetFileSizeEx(h, &size))
    file.Size = uint64_t(size.QuadPart);
  if (const std::optional<FileIdentity> id = IdentityOf(fd)) file.Identity = *id;
  file.Stamp = {int64_t(file.Size), WriteTime(h)};
  return true;
}

// A pipe's ReadFile waits for its writer by itself.
void ReadyToStream(int fd) { (void)fd; }

std::optional<FileStamp> StampOf(int fd) {
  const HANDLE h = HandleOf(fd);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size)) return std::nullopt;
  return FileStamp{size.QuadPart, WriteTime(h)};
}

BlockFileResult OpenForBlocks(const std::string& path) {
  BlockFileResult result;
  const int fd = OpenNamedToRead(path, result.Error);
  if (fd < 0) return result;
  const HANDLE h = HandleOf(fd);
  LARGE_INTEGER size{};
  HANDLE mapping = nullptr;
  const void* view = nullptr;
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size) && size.QuadPart > 0) {
    mapping = CreateFileMappingW(h, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping) view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  }
  if (!view) {
    if (mapping) CloseHandle(mapping);
    ReadFileResult whole = ReadOpenFile(fd, path);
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

int64_t ReadFileAt(int fd, int64_t offset, uint8_t* into, size_t size) {
  const HANDLE h = HandleOf(fd);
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
  return int64_t(done);
}

}  // namespace mv
