#include "application/PathNames.h"

namespace mv {
namespace {

bool IsFullPath(std::string_view path) {
  if (!path.empty() && kPathSeparators.find(path.front()) != std::string_view::npos) return true;
#ifdef _WIN32
  // A drive letter: "C:\...".
  if (path.size() >= 2 && path[1] == ':') return true;
#endif
  return false;
}

}  // namespace

std::string FolderOf(std::string_view path) {
  const size_t at = path.find_last_of(kPathSeparators);
  if (at == std::string_view::npos) return {};
  // A path whose only separator leads keeps it: "/a" gives "/", while "a/b/c" gives "a/b".
  if (at == 0) return std::string(path.substr(0, 1));
#ifdef _WIN32
  if (at == 2 && path[1] == ':') return std::string(path.substr(0, 3));  // "C:\"
#endif
  return std::string(path.substr(0, at));
}

std::string NameOf(std::string_view path) {
  const size_t at = path.find_last_of(kPathSeparators);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  // A full name ignores the folder: JoinPath("/data", "/tmp/x") gives "/tmp/x".
  if (folder.empty() || IsFullPath(name)) return std::string(name);
  std::string joined(folder);
  // A folder written with '/' only (as a Windows program may be given it)
  // goes on with '/'.
  const bool slashes = folder.find(kPathSeparator) == std::string_view::npos &&
                       folder.find('/') != std::string_view::npos;
  // No separator is added after a folder that already ends in one, such as C:\.
  if (kPathSeparators.find(joined.back()) == std::string_view::npos)
    joined += slashes ? '/' : kPathSeparator;
  joined += name;
  return joined;
}

std::string StemOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  // A leading dot is no extension: ".bashrc" stays whole, while "a.b.wav" gives "a.b".
  return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

}  // namespace mv
