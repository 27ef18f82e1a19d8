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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteBuffer.h"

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

// Replaces the content of `path` (or creates it): the bytes go to a new
// hidden file ".<name>.XXXXXX" in the same folder, are flushed to the disk
// and then renamed over `path` in one step. On any failure the temporary
// file is removed and an existing file keeps its old content.
// The new file keeps the permission bits of the one it replaces, else
// 0666 less the umask. A symbolic link at `path` is followed, so its
// target gets the new content and the link stays. Other hard links to the
// old file keep the old content, and the owner is whoever writes.
// A character device or a FIFO at `path` (/dev/null, a named pipe) is
// written to in place instead: it has no content to keep and must not
// become a file. An empty `writer` means write(2).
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
enum class RenameMethod { Best, LinkThenUnlink };
FileResult RenameNoReplace(const std::string& oldPath, std::string_view newName,
                           RenameMethod method = RenameMethod::Best);

// Reads `source` whole, then writes it to `destination` with
// WriteFileAtomically, so copying a file onto itself keeps its content.
FileResult CopyWholeFile(const std::string& source, const std::string& destination,
                         const ChunkWriter& writer = {});

}  // namespace mv
