// What an output name stands for, on Windows: a file's identity is its
// volume's serial number and its file index, which GetFileInformationByHandle
// gives for every name, link or handle that leads to it.
#include <io.h>
#include <windows.h>

#include "sys/OutputTargets.h"
#include "sys/SystemHalves.h"
#include "sys/WideText.h"

namespace mv {
namespace {

std::optional<FileIdentity> IdentityOfHandle(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(h, &info))
    return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}

}  // namespace

// /dev/stdout and /dev/fd/N are no names of descriptors on Windows: there
// they are files under the drive's root, written like any other.
std::optional<int> DescriptorOfName(std::string_view path) {
  (void)path;
  return std::nullopt;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  if (HasZeroByte(path)) return std::nullopt;
  // No access asked for, only the attributes: a file open elsewhere, even
  // one being written, still tells who it is. Links are followed, and
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too.
  const HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> id = IdentityOfHandle(h);
  CloseHandle(h);
  return id;
}

std::optional<FileIdentity> IdentityOf(int fd) {
  return IdentityOfHandle(HANDLE(_get_osfhandle(fd)));
}

}  // namespace mv
