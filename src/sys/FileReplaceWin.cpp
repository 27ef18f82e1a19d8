// Replacing a file on Windows: paths are UTF-8 inside the program and
// UTF-16 at every system call; both '/' and '\' part folders. No writing
// into the file itself: ReplaceFileW keeps what Linux keeps by hand
// (attributes, access rights). A file with other hard links (NTFS has
// them) is still replaced by a new file, and those other names keep the
// old content.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <vector>

#include "sys/FileReplace.h"
#include "sys/SystemHalves.h"
#include "sys/WideText.h"
#include "sys/WritesInProgress.h"

namespace mv {

const char kFolderSeparators[] = "/\\";
const char kNotInFileName[] = "/\\:";

// Up to and including the last '/' or '\', or the drive of "C:name".
std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of(kFolderSeparators);
  if (slash != std::string::npos) return path.substr(0, slash + 1);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return {};
}

std::ptrdiff_t WriteSome(int fd, const uint8_t* data, size_t size) {
  return _write(fd, data, unsigned(size));
}

uint64_t ProcessId() { return GetCurrentProcessId(); }

namespace {

FileResult SystemFailure(const char* what, std::string_view path, DWORD code) {
  return FileFailure(what, path, SystemErrorText(code));
}

// Creates ".<name>.XXXXXX" beside `target`; gives the handle, or
// INVALID_HANDLE_VALUE with the system's error code set. Others may delete
// it while it is open, so that the handler of Ctrl-C (which runs on a
// thread of its own while the write goes on) can remove it.
HANDLE CreateTemporary(const std::string& target, std::string& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = TemporaryPathFor(target);
    const HANDLE h =
        CreateFileW(WideFromUtf8(tempPath).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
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
  if (h == INVALID_HANDLE_VALUE) return SystemFailure("Cannot create file", path, GetLastError());
  const int fd = _open_osfhandle(intptr_t(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return FileFailure("Cannot create file", path, errno);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size(), writer)) {
    const int err = errno;
    _close(fd);
    return FileFailure("Cannot write file", path, err);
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

}  // namespace

// Windows has no library, whose search is the one output made while it is
// written: the pieces are gathered and written whole.
FileResult ReplaceContent(const std::string& path, const ContentSource& source,
                          const ChunkWriter& writer) {
  std::vector<uint8_t> whole;
  const bool made = source([&whole](std::span<const uint8_t> piece) {
    whole.insert(whole.end(), piece.begin(), piece.end());
    return true;
  });
  if (!made) return SourceGaveUp();
  const std::span<const uint8_t> bytes(whole.data(), whole.size());
  const std::wstring target = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
  if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return FileFailure("Cannot create file", path, EISDIR);
  if (IsDeviceOrPipe(path)) return WriteInPlace(path, bytes, writer);

  std::string tempPath;
  const HANDLE h = CreateTemporary(path, tempPath);
  if (h == INVALID_HANDLE_VALUE) return SystemFailure("Cannot create file", path, GetLastError());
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
    return FileFailure("Cannot create file", path, err);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size(), writer)) {
    const int err = errno;
    _close(fd);
    drop();
    return FileFailure("Cannot write file", path, err);
  }
  if (!FlushFileBuffers(h)) {
    const DWORD err = GetLastError();
    _close(fd);
    drop();
    return SystemFailure("Cannot write file", path, err);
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
    return SystemFailure("Cannot replace file", path, err);
  }
  WritesInProgress::Remove(slot);
  return {true, {}};
}

}  // namespace mv
