#pragma once
// Replacing a file's content so that a failure never leaves it
// half-written, writing to a descriptor, and copying a file.
//
// Error texts name the file and give the system's reason (FileResult.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "sys/FileResult.h"

namespace mv {

// Writes one piece of the content to `fd`; returns the bytes written or -1
// with errno set, like write(2). Tests hand in a writer that fails.
using ChunkWriter = std::function<std::ptrdiff_t(int fd, const uint8_t* data, size_t size)>;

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
// written into the file itself instead (see the rule in
// FileReplacePosix.cpp). A file the user may not write, or whose mode has
// no write bit at all, is refused ("Permission denied"). Symbolic links at
// `path` are followed, so their target gets the new content and the links
// stay; a dangling link gets its target made; a loop of links and a socket
// are refused.
// A character device or a FIFO at `path` (/dev/null, a named pipe) is
// written to in place instead: it has no content to keep and must not
// become a file. /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N
// are written into that open descriptor where it stands. The temporary
// file is known to WritesInProgress while it exists, so that an
// interrupting signal removes it. An empty `writer` means write(2).
// On Windows ReplaceFileW keeps what Linux keeps by hand
// (FileReplaceWin.cpp).
FileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                               const ChunkWriter& writer = {});
FileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const ChunkWriter& writer = {});

// Content made while it is written, for an output too large to hold whole
// (a search over the whole library): the source hands each piece to `put`
// in order and gives false to give up (a failure of its own); `put` gives
// false once a piece could not be written, and the source then stops.
using ChunkSink = std::function<bool(std::span<const uint8_t> piece)>;
using ContentSource = std::function<bool(const ChunkSink& put)>;

// WriteFileAtomically for such content, under the same rules: the pieces go
// to the temporary file (or the descriptor, device or file written in
// place) as they come, and a failed write or a source that gives up leaves
// an existing file as it was. A source that gave up gives Ok false with an
// empty Error: its caller knows why. On Windows the pieces are gathered and
// written whole.
FileResult WriteFileStreamed(const std::string& path, const ContentSource& source,
                             const ChunkWriter& writer = {});

// Reads `source` whole, then writes it to `destination` with
// WriteFileAtomically, so copying a file onto itself keeps its content.
FileResult CopyWholeFile(const std::string& source, const std::string& destination,
                         const ChunkWriter& writer = {});

}  // namespace mv
