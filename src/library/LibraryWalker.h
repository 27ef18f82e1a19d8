#pragma once
// Finds the recordings under the paths a user gives: files named *.wav or
// *.WAV, folders searched through all their subfolders.
#include <string>
#include <vector>

#include "library/IndexedRecording.h"
#include "library/LibraryFileSystem.h"

namespace mv {

// `path` made absolute, its "." and ".." parts and doubled or trailing
// slashes removed; symbolic links are kept as they are named.
std::string AbsoluteLibraryPath(const std::string& path);

// True when `path` is `root` or lies in the folder `root` (both absolute).
bool PathIsUnder(const std::string& path, const std::string& root);

struct WalkResult {
  std::vector<FoundFile> Files;       // sorted by path, byte order, no repeats
  std::vector<std::string> Roots;     // the given paths, absolute
  std::vector<std::string> Problems;  // "PATH: why" for each path that could not be looked at
  // The folders that could not be listed whole and the recordings that
  // were seen but could not be looked at: what the index holds at or under
  // them was not checked this time, and stays.
  std::vector<std::string> Unchecked;
  // The given paths that do not exist (a card taken out, a disk not
  // mounted): LibraryIndexer keeps what lies under them when asked to.
  std::vector<std::string> Offline;
};

// A given file is taken whatever its name; in folders only regular files
// (or links to them) with the .wav or .WAV ending are. Links to folders are
// followed, each folder walked once (by device and inode), so a link loop
// cannot make the walk endless. A folder or file that is gone by the time
// the walk reaches it is no problem: it is gone.
WalkResult WalkRecordings(const std::vector<std::string>& paths,
                          const LibraryFileSystem& fs = LibraryFileSystem::Real());

// True when `path` is at or under one of `walk.Unchecked`.
bool WalkLeftUnchecked(const WalkResult& walk, const std::string& path);
// True when `path` is at or under one of `walk.Offline`.
bool WalkFoundOffline(const WalkResult& walk, const std::string& path);

}  // namespace mv
