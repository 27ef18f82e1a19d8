#pragma once
// What the library's walk and its workers ask of the file system: the names
// in a folder and the facts of one path. They run on the real one; tests
// hand in one that fails where they want it to, the way a folder without
// read permission, a process out of descriptors or another program that
// swaps a file for a named pipe make the real one fail.
#include <string>
#include <vector>

#include "sys/DirectoryListing.h"
#include "sys/FileStatus.h"

namespace mv {

// PathKind, FolderEntry and PathFacts are the system layer's: the real
// file system hands them on as the system tells them.
class LibraryFileSystem {
 public:
  virtual ~LibraryFileSystem() = default;

  // The names in `folder` ("." and ".." left out), read whole and the
  // folder closed again before this returns, so that a deep tree never
  // holds more than one descriptor. 0, or the errno of the first failure;
  // `entries` then holds what was read before it.
  virtual int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) const;
  // The facts of `path`, links followed; never opens the path, so a named
  // pipe or a device cannot hold it up. 0, or the errno.
  virtual int Stat(const std::string& path, PathFacts& facts) const;

  // The file system the program runs on.
  static const LibraryFileSystem& Real();
};

}  // namespace mv
