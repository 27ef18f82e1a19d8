#pragma once
// The file operations the windows and the command-line companion share:
// reading a recording whole, replacing a file's content so that a failure
// never leaves it half-written, renaming a file in its folder without ever
// replacing another, and copying a file.
//
// Error texts name the file and give the system's reason, e.g.
//   Cannot open file "/home/u/a.wav": No such file or directory
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteBuffer.h"
#include "sys/OutputTargets.h"

namespace mv {

struct FileResult {
  bool Ok = false;
  std::string Error;  // empty when Ok
};

struct ReadFileResult {
  bool Ok = false;
  ByteBuffer Bytes;
  std::string Error;  // empty when Ok
};

// Reads the file to its end straight into one block (no zero-filling, no
// bounce buffer), which a large file gets backed by huge pages where the
// system offers them: a recording of hours is read at close to the speed
// of copying it out of the cache.
ReadFileResult ReadWholeFile(const std::string& path);

// A recording is read 12 bytes first: "RIFF", its declared size, "WAVE".
// Anything else is not read further (those bytes are what the open action
// refuses), so that /dev/zero or an endless pipe is refused at once. A
// recording is read up to its declared length (RIFF size + 8); a regular
// file also up to its size when that is larger, since a recording cut
// short by the receiver may declare 0 and still hold every record. Never
// past 4 GiB + 8, which no declared length exceeds.
constexpr size_t kRecordingHeadBytes = 12;
constexpr uint64_t kRecordingMaxBytes = (uint64_t{1} << 32) + 8;
uint64_t RecordingReadLimit(const uint8_t* head, size_t size, std::optional<uint64_t> regularSize);

// Reads a recording for the windows, as above. Only a regular file is
// read: a FIFO would hold the window up until someone writes to it, and a
// device may never end; those are refused with an error naming the file.
ReadFileResult ReadRecordingFile(const std::string& path);

// Reads a recording from an open descriptor (a pipe, a device) as above,
// and closes it.
ReadFileResult ReadRecordingStream(int fd, const std::string& path);

// A file opened to be read block by block, for a reader that scans each
// block while it is fresh in the processor's cache: `View` is the whole
// file mapped read-only, for the few looks out of order (the header, a
// clip), whose pages are read from the file only where they are looked at;
// `Fd` reads the blocks. The mapping goes and the file is closed with View.
// A file that cannot be mapped (a pipe, an empty file) is read whole into
// View instead, and Fd is then -1.
struct BlockFileResult {
  bool Ok = false;
  ByteBuffer View;
  int Fd = -1;
  std::string Error;  // empty when Ok
};
BlockFileResult OpenForBlocks(const std::string& path);

// Reads `size` bytes at `offset`, fewer only at the end of the file; gives
// the count, or -1 with errno set.
ssize_t ReadFileAt(int fd, int64_t offset, uint8_t* into, size_t size);

// Writes one piece of the content to `fd`; returns the bytes written or -1
// with errno set, like write(2). Tests hand in a writer that fails.
using ChunkWriter = std::function<ssize_t(int fd, const uint8_t* data, size_t size)>;

// Writes all of `bytes` to the open descriptor `fd` where it stands
// (appending when it was opened to append); 0, or the errno of the failure.
int WriteToDescriptor(int fd, std::span<const uint8_t> bytes, const ChunkWriter& writer = {});

// Replaces the content of `path` (or creates it): the bytes go to a new
// hidden file ".<name>.XXXXXX" in the same folder, are flushed to the disk
// and then renamed over `path` in one step. On any failure the temporary
// file is removed and an existing file keeps its old content.
// The new file keeps the owner, group, permission bits and extended
// attributes of the one it replaces, else it gets 0666 less the umask; where
// they cannot be kept, or the file has other hard links, the content is
// written into the file itself instead (see the rule in FileOps.cpp). A
// file the user may not write, or whose mode has no write bit at all, is
// refused ("Permission denied"). Symbolic links at `path` are followed, so
// their target gets the new content and the links stay; a dangling link
// gets its target made; a loop of links and a socket are refused.
// A character device or a FIFO at `path` (/dev/null, a named pipe) is
// written to in place instead: it has no content to keep and must not
// become a file. /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N
// are written into that open descriptor where it stands. The temporary
// file is known to WritesInProgress while it exists, so that an
// interrupting signal removes it. An empty `writer` means write(2).
FileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                               const ChunkWriter& writer = {});
FileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const ChunkWriter& writer = {});

// Gives the file at `oldPath` the name `newName` in the same folder (the
// folder part of oldPath, up to and including its last '/'). Fails, and
// changes nothing, when the new name exists already, when the old file
// does not exist, when oldPath is empty, or when newName is empty, ".",
// "..", or holds a '/' or a zero byte. An existing file is never replaced:
// renameat2 with RENAME_NOREPLACE, and on a file system without it a hard
// link under the new name followed by removing the old one (which also
// refuses an existing name). `method` lets tests take the second road.
// With `expected`, the rename happens only while `oldPath` still leads to
// that file (device and inode): a name taken over by another file since it
// was read would otherwise give that file a name made from the first one.
enum class RenameMethod { Best, LinkThenUnlink };
FileResult RenameNoReplace(const std::string& oldPath, std::string_view newName,
                           RenameMethod method = RenameMethod::Best,
                           const FileIdentity* expected = nullptr);

// The error text of a rename of `oldPath` to `newName` that failed with
// `err`, as RenameNoReplace gives it (a dry run tells the same).
std::string RenameFailureText(const std::string& oldPath, std::string_view newName, int err);

// Whether anything is under the name `path`, a dangling link included: a
// rename to that name would be refused.
bool NameExists(const std::string& path);

// Reads `source` whole, then writes it to `destination` with
// WriteFileAtomically, so copying a file onto itself keeps its content.
FileResult CopyWholeFile(const std::string& source, const std::string& destination,
                         const ChunkWriter& writer = {});

}  // namespace mv
