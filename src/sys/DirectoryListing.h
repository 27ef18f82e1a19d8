#pragma once
// The names in a folder, each with the type the file system tells.
#include <string>
#include <vector>

#include "sys/FileStatus.h"

namespace mv {

struct FolderEntry {
  std::string Name;
  PathKind Kind = PathKind::Unknown;  // File, Folder, Link, Other or Unknown
};

// The names in `folder` ("." and ".." left out), added to `entries`, read
// whole and the folder closed again before this returns, so that a deep
// tree never holds more than one descriptor. Opened without waiting:
// whatever else than a folder sits at the path is refused before it could
// block. 0, or the errno of the first failure; `entries` then holds what
// was read before it.
int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

}  // namespace mv
