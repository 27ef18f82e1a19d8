// Replacing a file on Linux: a temporary file beside it that takes the old
// file's owner, permission bits and extended attributes and is renamed
// over it, or, where that would lose something, the content written into
// the file itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "sys/FileRead.h"
#include "sys/FileReplace.h"
#include "sys/SystemHalves.h"
#include "sys/WritesInProgress.h"

namespace mv {

const char kFolderSeparators[] = "/";
const char kNotInFileName[] = "/";

std::string FolderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::ptrdiff_t WriteSome(int fd, const uint8_t* data, size_t size) { return write(fd, data, size); }

uint64_t ProcessId() { return uint64_t(getpid()); }

namespace {

// Follows symbolic links at `path` so that writing replaces their target
// rather than the link; a dangling link leads to the file it would name,
// which is then made, as a shell redirect makes it. Gives 0, or ELOOP for
// a chain that goes round, or readlink's errno.
int ResolveWriteTarget(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit for a path
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return errno;
    link.resize(size_t(n));
    target = link.front() == '/' ? link : FolderPart(target) + link;
  }
  return ELOOP;
}

// Creates ".<name>.XXXXXX" beside `target` with mode 0666, which the
// kernel narrows by the umask. Gives the descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = TemporaryPathFor(target);
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void SyncFolder(const std::string& target) {
  const std::string folder = FolderPart(target);
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // the rename is done; a failure here loses nothing we can report usefully
  close(fd);
}

FileResult WriteInPlace(const std::string& path, const std::string& target,
                        const ContentSource& source, const ChunkWriter& writer) {
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return FileFailure("Cannot create file", path, errno);
  size_t size = 0;
  int err = 0;
  if (const ContentEnd end = WriteContent(fd, source, writer, size, err);
      end != ContentEnd::Written) {
    close(fd);
    return end == ContentEnd::WriteFailed ? FileFailure("Cannot write file", path, err)
                                          : SourceGaveUp();
  }
  if (close(fd) != 0) return FileFailure("Cannot write file", path, errno);
  return {true, {}};
}

// Gives the new file what the old one had that a rename would lose: owner
// and group (a root user rewriting someone's file must not take it over),
// permission bits, extended attributes (and so access control lists).
// False when any of it cannot be given.
bool KeepMetadata(int fd, const std::string& target, const struct stat& old) {
  if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
      fchown(fd, old.st_uid, old.st_gid) != 0)
    return false;
  if (fchmod(fd, old.st_mode & 07777) != 0) return false;
  ssize_t n = listxattr(target.c_str(), nullptr, 0);
  if (n < 0) return errno == ENOTSUP;  // a file system without attributes has none to lose
  std::string names(size_t(n), '\0');
  n = listxattr(target.c_str(), names.data(), names.size());
  if (n < 0) return false;
  names.resize(size_t(n));
  for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    const ssize_t size = getxattr(target.c_str(), name, nullptr, 0);
    if (size < 0) return false;
    std::string value(size_t(size), '\0');
    const ssize_t got = getxattr(target.c_str(), name, value.data(), value.size());
    if (got < 0 || fsetxattr(fd, name, value.data(), size_t(got), 0) != 0) return false;
  }
  return true;
}

// Writes the new content into the existing file itself, for a file whose
// other names, owner or attributes a rename would lose. The old content is
// kept in memory first: a failed write, or a signal, puts it back.
FileResult ReplaceInPlace(const std::string& path, const std::string& target,
                          const ContentSource& source, const ChunkWriter& writer) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return FileFailure("Cannot write file", path, errno);
  std::vector<uint8_t> old;
  for (;;) {
    uint8_t block[65536];
    const int64_t got = ReadFileAt(fd, int64_t(old.size()), block, sizeof block);
    if (got < 0) {
      const int err = errno;
      close(fd);
      return FileFailure("Cannot read file", path, err);
    }
    old.insert(old.end(), block, block + got);
    if (size_t(got) < sizeof block) break;
  }
  const int slot = WritesInProgress::AddInPlace(target.c_str(), old.data(), old.size());
  ContentEnd end = ContentEnd::WriteFailed;
  size_t size = 0;
  int err = 0;
  if (lseek(fd, 0, SEEK_SET) != 0) {
    err = errno;
  } else if ((end = WriteContent(fd, source, writer, size, err)) == ContentEnd::Written &&
             (ftruncate(fd, off_t(size)) != 0 || fsync(fd) != 0)) {
    end = ContentEnd::WriteFailed;
    err = errno;
  }
  const bool written = end == ContentEnd::Written;
  if (!written) {
    // Put the old content back; the failure reported is the first one.
    size_t done = 0;
    while (done < old.size()) {
      const ssize_t n = pwrite(fd, old.data() + done, old.size() - done, off_t(done));
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) done += size_t(n);
    }
    if (ftruncate(fd, off_t(old.size())) == 0) fsync(fd);
  }
  const bool closed = close(fd) == 0;
  WritesInProgress::Remove(slot);
  if (end == ContentEnd::SourceGaveUp) return SourceGaveUp();
  if (!written) return FileFailure("Cannot write file", path, err);
  if (!closed) return FileFailure("Cannot write file", path, errno);
  return {true, {}};
}

}  // namespace

// How an existing file is replaced, decided the way careful editors do:
//  - a file the user may not write is refused, as a shell redirect refuses
//    it, and so is one whose mode has no write bit for anyone even when
//    root, who may write anything, writes it: a 0444 file was protected on
//    purpose;
//  - normally the new content goes to a temporary file beside it that gets
//    the old file's owner, group, permission bits and extended attributes,
//    then replaces it in one rename;
//  - where any of those cannot be given, where the file has other names
//    (hard links) that a rename would leave with the old content, or where
//    the folder takes no new file, the content is written into the file
//    itself, the old content kept aside until the write has succeeded.
FileResult ReplaceContent(const std::string& path, const ContentSource& source,
                          const ChunkWriter& writer) {
  std::string target;
  if (const int err = ResolveWriteTarget(path, target))
    return FileFailure("Cannot create file", path, err);

  struct stat old;
  const bool replacing = stat(target.c_str(), &old) == 0;
  // A socket takes no content; a shell redirect says the same.
  if (replacing && S_ISSOCK(old.st_mode)) return FileFailure("Cannot create file", path, ENXIO);
  // A device or a pipe (/dev/null, a FIFO) is written to, never replaced
  // by a file: there is no old content to keep.
  if (replacing && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode)))
    return WriteInPlace(path, target, source, writer);
  const bool regular = replacing && S_ISREG(old.st_mode);
  if (regular) {
    if ((old.st_mode & 0222) == 0) return FileFailure("Cannot write file", path, EACCES);
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return FileFailure("Cannot write file", path, errno);
    if (old.st_nlink > 1) return ReplaceInPlace(path, target, source, writer);
  }

  std::string tempPath;
  const int fd = CreateTemporary(target, tempPath);
  if (fd < 0 && regular && errno == EACCES) return ReplaceInPlace(path, target, source, writer);
  if (fd < 0) return FileFailure("Cannot create file", path, errno);
  const int slot = WritesInProgress::AddTemporary(tempPath.c_str());

  auto drop = [&](bool open) {
    if (open) close(fd);
    unlink(tempPath.c_str());
    WritesInProgress::Remove(slot);
  };
  auto fail = [&](const char* what, int err, bool open) {
    drop(open);
    return FileFailure(what, path, err);
  };
  if (regular && !KeepMetadata(fd, target, old)) {
    drop(true);
    return ReplaceInPlace(path, target, source, writer);
  }
  size_t size = 0;
  int err = 0;
  switch (WriteContent(fd, source, writer, size, err)) {
    case ContentEnd::Written: break;
    case ContentEnd::WriteFailed: return fail("Cannot write file", err, true);
    case ContentEnd::SourceGaveUp: drop(true); return SourceGaveUp();
  }
  if (fsync(fd) != 0) return fail("Cannot write file", errno, true);
  if (close(fd) != 0) return fail("Cannot write file", errno, false);
  if (rename(tempPath.c_str(), target.c_str()) != 0)
    return fail("Cannot replace file", errno, false);
  WritesInProgress::Remove(slot);
  SyncFolder(target);
  return {true, {}};
}

}  // namespace mv
