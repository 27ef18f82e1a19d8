#include "library/LibraryFileSystem.h"

namespace mv {

int LibraryFileSystem::ListFolder(const std::string& folder,
                                  std::vector<FolderEntry>& entries) const {
  return mv::ListFolder(folder, entries);
}

int LibraryFileSystem::Stat(const std::string& path, PathFacts& facts) const {
  return StatPath(path, facts);
}

const LibraryFileSystem& LibraryFileSystem::Real() {
  static const LibraryFileSystem real;
  return real;
}

}  // namespace mv
