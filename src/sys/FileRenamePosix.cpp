// Renaming on Linux: renameat2 with RENAME_NOREPLACE, or a hard link under
// the new name and then removing the old one, which also refuses a name
// that exists.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sys/FileRename.h"
#include "sys/SystemHalves.h"

namespace mv {
namespace {

int RenameNoReplaceCall(const char* from, const char* to) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
  return int(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1 /* RENAME_NOREPLACE */));
#endif
}

bool RenameByLink(const char* from, const char* to) {
  if (link(from, to) != 0) return false;
  if (unlink(from) != 0) {
    const int err = errno;
    unlink(to);  // undo: the file keeps its one old name
    errno = err;
    return false;
  }
  return true;
}

}  // namespace

bool MoveNoReplace(const std::string& oldPath, const std::string& newPath, RenameMethod method,
                   std::string& reason) {
  if (method == RenameMethod::Best) {
    if (RenameNoReplaceCall(oldPath.c_str(), newPath.c_str()) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      reason = std::strerror(errno);
      return false;
    }
  }
  // A file system that cannot refuse to replace in a rename: a hard link
  // can be made only under a name that does not exist yet.
  if (RenameByLink(oldPath.c_str(), newPath.c_str())) return true;
  reason = std::strerror(errno);
  return false;
}

bool NameExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace mv
