// Reading a file on Linux: read(2) to the end, pread(2) at an offset, and
// a read-only mapping for the block reader's view.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sys/FileRead.h"
#include "sys/FileResult.h"
#include "sys/SystemHalves.h"

namespace mv {
namespace {

// The time in nanoseconds: a file rewritten within the same second differs.
FileStamp StampFrom(const struct stat& st) {
  return {int64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

int OpenToRead(const std::string& path, std::string& reason) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) reason = std::strerror(errno);
  return fd;
}

void CloseFile(int fd) {
  if (fd >= 0) close(fd);
}

std::optional<uint64_t> PrepareSequentialRead(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (st.st_size > 0)
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // a hint; a refusal changes nothing
  return uint64_t(st.st_size);
}

int64_t ReadSome(int fd, uint8_t* into, size_t size, std::string& reason) {
  for (;;) {
    const ssize_t got = read(fd, into, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    reason = std::strerror(errno);
    return -1;
  }
}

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

bool OpenWithoutBlocking(const std::string& path, OpenedFile& file, std::string& reason) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    reason = std::strerror(errno);
    close(fd);
    return false;
  }
  file.Fd = fd;
  file.Kind = S_ISREG(st.st_mode)   ? FileKind::Regular
              : S_ISDIR(st.st_mode) ? FileKind::Folder
                                    : FileKind::Other;
  file.Size = file.Kind == FileKind::Regular ? uint64_t(st.st_size) : 0;
  file.Identity = {st.st_dev, st.st_ino};
  file.Stamp = StampFrom(st);
  // A regular file never blocks; reads of it go on as from any other open.
  if (file.Kind == FileKind::Regular) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return true;
}

void ReadyToStream(int fd) {
  struct stat st;
  // Reading a FIFO no writer has opened yet would end at once: wait until
  // one writes, or has come and gone (POLLHUP).
  if (fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
    pollfd wait{fd, POLLIN, 0};
    while (poll(&wait, 1, -1) < 0 && errno == EINTR) {
    }
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

std::optional<FileStamp> StampOf(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::nullopt;
  return StampFrom(st);
}

BlockFileResult OpenForBlocks(const std::string& path) {
  BlockFileResult result;
  const int fd = OpenNamedToRead(path, result.Error);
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

int64_t ReadFileAt(int fd, int64_t offset, uint8_t* into, size_t size) {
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
  return int64_t(done);
}

}  // namespace mv
