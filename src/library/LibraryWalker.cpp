#include "library/LibraryWalker.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace mv {
namespace {

namespace fs = std::filesystem;

bool HasRecordingName(std::string_view name) {
  return name.size() > 4 && (name.ends_with(".wav") || name.ends_with(".WAV"));
}

std::string Child(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Gone between being named and being looked at: another program removed
// it, or a folder on the way.
bool IsGone(int error) { return error == ENOENT || error == ENOTDIR; }

// A file or folder removed since the listing is simply gone, and so is
// what a link that leads nowhere (or to itself) pointed at, unless the
// link is named as a recording: that one the user is told about.
bool SilentlyGone(const FolderEntry& e, bool recording, int error) {
  if (e.Kind == PathKind::Link) return !recording && (IsGone(error) || error == ELOOP);
  return IsGone(error);
}

class Walk {
 public:
  Walk(const LibraryFileSystem& fs, WalkResult& out) : fs_(fs), out_(out) {}

  void Root(const std::string& root) {
    // Each given path is walked on its own: a folder given twice under two
    // names is indexed under both, as the user named them.
    walked_.clear();
    PathFacts facts;
    if (const int error = fs_.Stat(root, facts)) {
      // A path that is gone is no error: its recordings leave the index,
      // or stay as offline when the indexer is asked to keep them.
      if (error == ENOENT || error == ENOTDIR)
        out_.Offline.push_back(root);
      else
        Unreadable(root, error);
      return;
    }
    if (facts.Kind == PathKind::Folder) {
      Folder(root, facts);
    } else if (facts.Kind == PathKind::File) {
      Take(root, facts);
    } else {
      NotRegular(root);
    }
  }

 private:
  void Folder(const std::string& root, const PathFacts& rootFacts) {
    // Depth first with a stack of paths, not of open folders: each listing
    // is read whole and closed before the next one is opened.
    std::vector<std::pair<std::string, PathFacts>> todo{{root, rootFacts}};
    while (!todo.empty()) {
      auto [folder, facts] = std::move(todo.back());
      todo.pop_back();
      if (!walked_.emplace(facts.Device, facts.Inode).second) continue;  // a loop, or a second link
      std::vector<FolderEntry> entries;
      if (const int error = fs_.ListFolder(folder, entries)) {
        if (IsGone(error) && entries.empty()) continue;
        Unreadable(folder, error);
      }
      std::sort(entries.begin(), entries.end(),
                [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
      for (const FolderEntry& e : entries) {
        const bool recording = HasRecordingName(e.Name);
        // A file of another name needs no second look.
        if (e.Kind == PathKind::File && !recording) continue;
        if (e.Kind == PathKind::Other && !recording) continue;
        const std::string path = Child(folder, e.Name);
        PathFacts f;
        if (const int error = fs_.Stat(path, f)) {
          if (!SilentlyGone(e, recording, error)) Unreadable(path, error);
          continue;
        }
        if (f.Kind == PathKind::Folder) {
          todo.emplace_back(path, f);
        } else if (recording) {
          if (f.Kind == PathKind::File)
            Take(path, f);
          else
            NotRegular(path);
        }
      }
    }
  }

  void Take(const std::string& path, const PathFacts& f) {
    out_.Files.push_back({path, f.Size, f.MtimeNs});
  }
  void Unreadable(const std::string& path, int error) {
    out_.Problems.push_back(path + ": " + std::strerror(error));
    out_.Unchecked.push_back(path);
  }
  void NotRegular(const std::string& path) {
    out_.Problems.push_back(path + ": not a regular file");
    out_.Unchecked.push_back(path);
  }

  const LibraryFileSystem& fs_;
  WalkResult& out_;
  std::set<std::pair<uint64_t, uint64_t>> walked_;
};

}  // namespace

std::string AbsoluteLibraryPath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) p = fs::path(path);
  std::string s = p.lexically_normal().native();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool PathIsUnder(const std::string& path, const std::string& root) {
  if (path == root) return true;
  if (root == "/") return path.starts_with('/');
  return path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/';
}

WalkResult WalkRecordings(const std::vector<std::string>& paths, const LibraryFileSystem& fs) {
  WalkResult out;
  Walk walk(fs, out);
  for (const std::string& given : paths) {
    const std::string root = AbsoluteLibraryPath(given);
    out.Roots.push_back(root);
    walk.Root(root);
  }
  std::sort(out.Files.begin(), out.Files.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.Path < b.Path; });
  out.Files.erase(
      std::unique(out.Files.begin(), out.Files.end(),
                  [](const FoundFile& a, const FoundFile& b) { return a.Path == b.Path; }),
      out.Files.end());
  return out;
}

bool WalkLeftUnchecked(const WalkResult& walk, const std::string& path) {
  return std::any_of(walk.Unchecked.begin(), walk.Unchecked.end(),
                     [&](const std::string& u) { return PathIsUnder(path, u); });
}

bool WalkFoundOffline(const WalkResult& walk, const std::string& path) {
  return std::any_of(walk.Offline.begin(), walk.Offline.end(),
                     [&](const std::string& u) { return PathIsUnder(path, u); });
}

}  // namespace mv
