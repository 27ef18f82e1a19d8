#pragma once
// The parts of a path as the use cases need them, for the system the
// program runs on: '/' separates folders, and on Windows '\' too. Paths are
// the file system's bytes (UTF-8 on Windows).
#include <string>
#include <string_view>

namespace mv {

#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "/\\";
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr std::string_view kPathSeparators = "/";
inline constexpr char kPathSeparator = '/';
#endif

// The folder part of `path`, without its last separator ("/" for a file in
// the root); empty for a bare name.
std::string FolderOf(std::string_view path);
// The name part of `path`, after its last separator.
std::string NameOf(std::string_view path);
// `name` in `folder`; `name` itself when it is a full path or the folder is
// empty.
std::string JoinPath(std::string_view folder, std::string_view name);
// `name` without its last extension ("a.b.wav" gives "a.b"; ".rec" stays).
std::string StemOf(std::string_view name);

}  // namespace mv
