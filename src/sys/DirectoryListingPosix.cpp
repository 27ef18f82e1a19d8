// Listing a folder on Linux: readdir(3) on a descriptor opened without
// waiting, with the type each entry's d_type tells.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "sys/DirectoryListing.h"

namespace mv {
namespace {

PathKind KindOfType(unsigned char type) {
  switch (type) {
    case DT_REG: return PathKind::File;
    case DT_DIR: return PathKind::Folder;
    case DT_LNK: return PathKind::Link;
    case DT_UNKNOWN: return PathKind::Unknown;
    default: return PathKind::Other;
  }
}

}  // namespace

int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  // O_NONBLOCK: a folder never blocks, and whatever else sits at the path
  // is refused by O_DIRECTORY before it could.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (!e) {
      error = errno;
      break;
    }
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({std::string(name), KindOfType(e->d_type)});
  }
  ::closedir(dir);
  return error;
}

}  // namespace mv
