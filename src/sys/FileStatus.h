#pragma once
// What a path is, asked of the system without opening it, and the first
// bytes of a file read without ever waiting on it. For callers that walk
// folders or check a file before another library (SQLite) opens it: a
// named pipe or a device met there must not hold the program up.
#include <cstddef>
#include <cstdint>
#include <string>

namespace mv {

// What a path is. A folder listing (DirectoryListing.h) may say Link or
// Unknown (file systems that do not tell the type); the facts of a path
// never do, they follow links.
enum class PathKind { File, Folder, Link, Other, Unknown };

struct PathFacts {
  PathKind Kind = PathKind::Other;  // File (regular), Folder or Other
  int64_t Size = 0;
  int64_t MtimeNs = 0;  // modification time, nanoseconds since 1970
  uint64_t Device = 0, Inode = 0;
};

// The facts of `path`, links followed; never opens the path, so a named
// pipe or a device cannot hold it up. 0, or the errno.
int StatPath(const std::string& path, PathFacts& facts);

// Whether something is at `path`, links followed, and whether this
// process may write to it (for a folder: make and remove names in it).
bool PathExists(const std::string& path);
bool PathWritable(const std::string& path);

// Reads up to `size` bytes from the start of the file at `path`, opened
// without waiting (a FIFO without a writer gives nothing at once) and
// closed again. The count, or -1 when it cannot be opened or read.
int64_t ReadFileStart(const std::string& path, uint8_t* into, size_t size);

}  // namespace mv
