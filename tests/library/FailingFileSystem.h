#pragma once
// The real file system with failures where a test puts them: a folder
// that cannot be listed (no read permission, no descriptors left, an I/O
// error half-way), a path whose stat fails, a path that looks like a
// regular file to the walk and is something else when its turn comes.
// Root ignores permissions, so tests make those failures here.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "library/LibraryFileSystem.h"

namespace mv::testing {

class FailingFileSystem : public LibraryFileSystem {
 public:
  struct ListFailure {
    int Error = EACCES;
    size_t Kept = 0;  // entries (in name order) listed before the failure
  };
  std::map<std::string, ListFailure> ListFailures;  // by folder path
  std::map<std::string, int> StatErrors;            // by path
  // Paths the first stat (the walk's) reports as a regular file of this
  // size; later stats see what is really there.
  std::map<std::string, int64_t> RegularAtFirst;
  // Each stat of a .wav after the walk takes this long (a slow disk).
  std::chrono::milliseconds ReadDelay{0};

  int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) const override {
    const auto f = ListFailures.find(folder);
    if (f == ListFailures.end()) return LibraryFileSystem::ListFolder(folder, entries);
    std::vector<FolderEntry> all;
    LibraryFileSystem::ListFolder(folder, all);
    std::sort(all.begin(), all.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
    all.resize(std::min(all.size(), f->second.Kept));
    entries.insert(entries.end(), all.begin(), all.end());
    return f->second.Error;
  }

  int Stat(const std::string& path, PathFacts& facts) const override {
    if (const auto e = StatErrors.find(path); e != StatErrors.end()) return e->second;
    int seen = 0;
    {
      std::lock_guard lock(mutex_);
      seen = statCount_[path]++;
    }
    if (const auto r = RegularAtFirst.find(path); r != RegularAtFirst.end() && seen == 0) {
      facts = PathFacts{};
      facts.Kind = PathKind::File;
      facts.Size = r->second;
      facts.Inode = 1;
      return 0;
    }
    if (seen > 0 && ReadDelay.count() > 0 && path.ends_with(".wav"))
      std::this_thread::sleep_for(ReadDelay);
    return LibraryFileSystem::Stat(path, facts);
  }

  // How often `path` was looked at.
  int StatCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = statCount_.find(path);
    return it == statCount_.end() ? 0 : it->second;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::map<std::string, int> statCount_;
};

}  // namespace mv::testing
