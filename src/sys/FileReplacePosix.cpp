#include "sys/FileReplace.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "sys/OutputTargets.h"
#include "sys/WritesInProgress.h"

namespace mv {
namespace {

FileResult Failure(const char* what, std::string_view path, int err) {
  std::string text = what;
  text += " \"";
  text += path;
  text += "\": ";
  text += std::strerror(err);
  return {false, std::move(text)};
}

bool HasZeroByte(std::string_view s) { return s.find('\0') != std::string_view::npos; }

std::string FolderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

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

std::string RandomSuffix() {
  static std::mt19937_64 rng{std::random_device{}() ^ (uint64_t(getpid()) << 32)};
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (int i = 0; i < 6; ++i) s += kChars[rng() % (sizeof kChars - 1)];
  return s;
}

// Creates ".<name>.XXXXXX" beside `target` with mode 0666, which the
// kernel narrows by the umask. Gives the descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& tempPath) {
  const std::string folder = FolderPart(target);
  // Keep the temporary's name within NAME_MAX whatever the target's length.
  const std::string name = target.substr(folder.size(), 200);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder + "." + name + "." + RandomSuffix();
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const uint8_t* data, size_t size, const ChunkWriter& writer) {
  while (size > 0) {
    const ssize_t done = writer ? writer(fd, data, size) : write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) {  // no progress and no reason: do not spin
      errno = EIO;
      return false;
    }
    data += done;
    size -= size_t(done);
  }
  return true;
}

void SyncFolder(const std::string& target) {
  const std::string folder = FolderPart(target);
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // the rename is done; a failure here loses nothing we can report usefully
  close(fd);
}

FileResult WriteInPlace(const std::string& path, const std::string& target,
                        std::span<const uint8_t> bytes, const ChunkWriter& writer) {
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Failure("Cannot create file", path, errno);
  if (!WriteAll(fd, bytes.data(), bytes.size(), writer)) {
    const int err = errno;
    close(fd);
    return Failure("Cannot write file", path, err);
  }
  if (close(fd) != 0) return Failure("Cannot write file", path, errno);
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
                          std::span<const uint8_t> bytes, const ChunkWriter& writer) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Failure("Cannot write file", path, errno);
  std::vector<uint8_t> old;
  for (;;) {
    uint8_t block[65536];
    const ssize_t got = ReadFileAt(fd, int64_t(old.size()), block, sizeof block);
    if (got < 0) {
      const int err = errno;
      close(fd);
      return Failure("Cannot read file", path, err);
    }
    old.insert(old.end(), block, block + got);
    if (size_t(got) < sizeof block) break;
  }
  const int slot = WritesInProgress::AddInPlace(target.c_str(), old.data(), old.size());
  const bool written = lseek(fd, 0, SEEK_SET) == 0 &&
                       WriteAll(fd, bytes.data(), bytes.size(), writer) &&
                       ftruncate(fd, off_t(bytes.size())) == 0 && fsync(fd) == 0;
  const int err = errno;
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
  if (!written) return Failure("Cannot write file", path, err);
  if (!closed) return Failure("Cannot write file", path, errno);
  return {true, {}};
}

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

// Asks for huge pages under a large block: touching hundreds of megabytes
// page by small page costs more than reading them.
void AdviseHugePages(ByteBuffer& buffer) {
#ifdef MADV_HUGEPAGE
  if (buffer.capacity() < ByteBuffer::kLargeAlignment) return;
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = (uintptr_t(buffer.data()) + page - 1) & ~(page - 1);
  const uintptr_t end = (uintptr_t(buffer.data()) + buffer.capacity()) & ~(page - 1);
  // Only advice: without huge pages the block works the same.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)buffer;
#endif
}

}  // namespace

namespace {

// Reads an open file to its end and closes it. A recording is read 12
// bytes first and then only as far as RecordingReadLimit allows.
ReadFileResult ReadOpenFile(int fd, const std::string& path, bool recording = false) {
  ReadFileResult result;
  struct stat st;
  size_t expected = 0;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular && st.st_size > 0) {
    expected = size_t(st.st_size);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // a hint; a refusal changes nothing
  }
  uint64_t limit = recording ? kRecordingHeadBytes : UINT64_MAX;
  bool limitKnown = !recording;
  // Read to the end rather than trusting the size: the file may change.
  // One byte of room beyond the size shows a file that grew meanwhile.
  ByteBuffer& buffer = result.Bytes;
  buffer = ByteBuffer::Uninitialised(std::max<size_t>(expected + 1, 65536));
  AdviseHugePages(buffer);
  size_t filled = 0;
  for (;;) {
    if (filled == limit) {
      if (limitKnown) break;
      limit = RecordingReadLimit(buffer.data(), filled,
                                 regular ? std::optional<uint64_t>(st.st_size) : std::nullopt);
      limitKnown = true;
      if (filled >= limit) break;
    }
    if (filled == buffer.size()) {
      buffer.resize(size_t(std::min<uint64_t>(uint64_t(buffer.size()) * 2, limit)));
      AdviseHugePages(buffer);
    }
    const size_t want = size_t(std::min<uint64_t>(buffer.size() - filled, limit - filled));
    const ssize_t got = read(fd, buffer.data() + filled, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      buffer.clear();
      result.Error = Failure("Cannot read file", path, err).Error;
      return result;
    }
    if (got == 0) break;
    filled += size_t(got);
  }
  close(fd);
  buffer.resize(filled);
  result.Ok = true;
  return result;
}

}  // namespace

// Opens `path` for reading, or gives -1 and the error text naming it.
static int OpenForReading(const std::string& path, std::string& error) {
  if (HasZeroByte(path)) {
    error = Failure("Cannot open file", path, EINVAL).Error;
    return -1;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) error = Failure("Cannot open file", path, errno).Error;
  return fd;
}

ReadFileResult ReadWholeFile(const std::string& path) {
  ReadFileResult result;
  const int fd = OpenForReading(path, result.Error);
  if (fd < 0) return result;
  return ReadOpenFile(fd, path);
}

ReadFileResult ReadRecordingFile(const std::string& path) {
  ReadFileResult result;
  if (HasZeroByte(path)) {
    result.Error = Failure("Cannot open file", path, EINVAL).Error;
    return result;
  }
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    result.Error = Failure("Cannot open file", path, errno).Error;
    return result;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    result.Error = Failure("Cannot open file", path, errno).Error;
    close(fd);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    // A folder reads as it always did; anything else would block or never end.
    result.Error = S_ISDIR(st.st_mode) ? Failure("Cannot read file", path, EISDIR).Error
                                       : "Cannot open file \"" + path + "\": not a regular file";
    return result;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return ReadOpenFile(fd, path, true);
}

ReadFileResult ReadRecordingStream(int fd, const std::string& path) {
  return ReadOpenFile(fd, path, true);
}

BlockFileResult OpenForBlocks(const std::string& path) {
  BlockFileResult result;
  const int fd = OpenForReading(path, result.Error);
  if (fd < 0) return result;
  struct stat st;
  void* map = MAP_FAILED;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) {
    ReadFileResult whole = ReadOpenFile(fd, path);
    result.Ok = whole.Ok;
    result.View = std::move(whole.Bytes);
    result.Error = std::move(whole.Error);
    return result;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // a hint; a refusal changes nothing
  const size_t size = size_t(st.st_size);
  result.View = ByteBuffer::External(static_cast<const uint8_t*>(map), size, [map, size, fd] {
    munmap(map, size);
    close(fd);
  });
  result.Fd = fd;
  result.Ok = true;
  return result;
}

ssize_t ReadFileAt(int fd, int64_t offset, uint8_t* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = pread(fd, into + done, size - done, off_t(offset) + off_t(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += size_t(got);
  }
  return ssize_t(done);
}

int WriteToDescriptor(int fd, std::span<const uint8_t> bytes, const ChunkWriter& writer) {
  return WriteAll(fd, bytes.data(), bytes.size(), writer) ? 0 : errno;
}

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
FileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                               const ChunkWriter& writer) {
  if (path.empty()) return Failure("Cannot create file", path, ENOENT);
  if (HasZeroByte(path)) return Failure("Cannot create file", path, EINVAL);
  if (path.back() == '/') return Failure("Cannot create file", path, EISDIR);
  // One of the program's own descriptors: written where it stands, like
  // "-", so that `>> all.csv` appends instead of losing all.csv.
  if (const std::optional<int> fd = DescriptorOfName(path)) {
    const int err = WriteToDescriptor(*fd, bytes, writer);
    return err ? Failure("Cannot write file", path, err) : FileResult{true, {}};
  }
  std::string target;
  if (const int err = ResolveWriteTarget(path, target))
    return Failure("Cannot create file", path, err);

  struct stat old;
  const bool replacing = stat(target.c_str(), &old) == 0;
  // A socket takes no content; a shell redirect says the same.
  if (replacing && S_ISSOCK(old.st_mode)) return Failure("Cannot create file", path, ENXIO);
  // A device or a pipe (/dev/null, a FIFO) is written to, never replaced
  // by a file: there is no old content to keep.
  if (replacing && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode)))
    return WriteInPlace(path, target, bytes, writer);
  const bool regular = replacing && S_ISREG(old.st_mode);
  if (regular) {
    if ((old.st_mode & 0222) == 0) return Failure("Cannot write file", path, EACCES);
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return Failure("Cannot write file", path, errno);
    if (old.st_nlink > 1) return ReplaceInPlace(path, target, bytes, writer);
  }

  std::string tempPath;
  const int fd = CreateTemporary(target, tempPath);
  if (fd < 0 && regular && errno == EACCES) return ReplaceInPlace(path, target, bytes, writer);
  if (fd < 0) return Failure("Cannot create file", path, errno);
  const int slot = WritesInProgress::AddTemporary(tempPath.c_str());

  auto drop = [&](bool open) {
    if (open) close(fd);
    unlink(tempPath.c_str());
    WritesInProgress::Remove(slot);
  };
  auto fail = [&](const char* what, int err, bool open) {
    drop(open);
    return Failure(what, path, err);
  };
  if (regular && !KeepMetadata(fd, target, old)) {
    drop(true);
    return ReplaceInPlace(path, target, bytes, writer);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size(), writer))
    return fail("Cannot write file", errno, true);
  if (fsync(fd) != 0) return fail("Cannot write file", errno, true);
  if (close(fd) != 0) return fail("Cannot write file", errno, false);
  if (rename(tempPath.c_str(), target.c_str()) != 0)
    return fail("Cannot replace file", errno, false);
  WritesInProgress::Remove(slot);
  SyncFolder(target);
  return {true, {}};
}

FileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const ChunkWriter& writer) {
  return WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
      writer);
}

std::string RenameFailureText(const std::string& oldPath, std::string_view newName, int err) {
  return Failure("Cannot rename file", oldPath, err).Error + " (new name \"" + FolderPart(oldPath) +
         std::string(newName) + "\")";
}

FileResult RenameNoReplace(const std::string& oldPath, std::string_view newName,
                           RenameMethod method, const FileIdentity* expected) {
  if (oldPath.empty()) return Failure("Cannot rename file", oldPath, ENOENT);
  if (HasZeroByte(oldPath)) return Failure("Cannot rename file", oldPath, EINVAL);
  if (newName.empty() || newName == "." || newName == ".." ||
      newName.find('/') != std::string_view::npos || HasZeroByte(newName)) {
    std::string text = "Cannot rename file \"" + oldPath + "\" to \"";
    text += newName;
    text += "\": not a file name";
    return {false, std::move(text)};
  }
  // Checked by name just before the rename: what is left is the moment
  // between the two calls.
  if (expected && IdentityOf(oldPath) != *expected)
    return {false,
            "Cannot rename file \"" + oldPath + "\": it is no longer the file that was read"};
  const std::string newPath = FolderPart(oldPath) + std::string(newName);
  auto failed = [&](int err) { return RenameFailureText(oldPath, newName, err); };

  if (method == RenameMethod::Best) {
    if (RenameNoReplaceCall(oldPath.c_str(), newPath.c_str()) == 0) return {true, {}};
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return {false, failed(errno)};
  }
  // A file system that cannot refuse to replace in a rename: a hard link
  // can be made only under a name that does not exist yet.
  if (RenameByLink(oldPath.c_str(), newPath.c_str())) return {true, {}};
  return {false, failed(errno)};
}

bool NameExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

FileResult CopyWholeFile(const std::string& source, const std::string& destination,
                         const ChunkWriter& writer) {
  const ReadFileResult in = ReadWholeFile(source);
  if (!in.Ok) return {false, in.Error};
  const std::span<const uint8_t> bytes(in.Bytes.data(), in.Bytes.size());
  return WriteFileAtomically(destination, bytes, writer);
}

}  // namespace mv
