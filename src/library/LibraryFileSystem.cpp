#include "library/LibraryFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

int LibraryFileSystem::ListFolder(const std::string& folder,
                                  std::vector<FolderEntry>& entries) const {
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

int LibraryFileSystem::Stat(const std::string& path, PathFacts& facts) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  facts.Kind = S_ISREG(st.st_mode)   ? PathKind::File
               : S_ISDIR(st.st_mode) ? PathKind::Folder
                                     : PathKind::Other;
  facts.Size = static_cast<int64_t>(st.st_size);
  facts.MtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  facts.Device = static_cast<uint64_t>(st.st_dev);
  facts.Inode = static_cast<uint64_t>(st.st_ino);
  return 0;
}

const LibraryFileSystem& LibraryFileSystem::Real() {
  static const LibraryFileSystem real;
  return real;
}

}  // namespace mv
