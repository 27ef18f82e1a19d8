#pragma once
// Putting a file that another writer made (SQLite, which writes its own
// files) in the place of an existing one: a new file beside it with its
// permissions, flushed to the disk with its folder, then renamed over it.
// FileReplace.h does the same for content this program writes itself.
#include <cstdint>
#include <span>
#include <string>

#include "sys/FileReplace.h"

namespace mv {

// The file a link at `path` leads to, so that a replacement keeps the link
// a link; `path` itself when it cannot be resolved.
std::string ResolvedPath(const std::string& path);

// Makes a new empty file whose name is `pattern` with its trailing
// "XXXXXX" replaced (`pattern` then holds that name), with the permission
// bits of the file at `permissionsOf`, or rw-r--r-- when there is none.
// 0, or the errno.
int CreateUniqueFile(std::string& pattern, const std::string& permissionsOf);

// Writes `bytes` into a new file whose name is `pattern` with its trailing
// "XXXXXX" replaced (`pattern` then holds that name), created by this call
// alone (O_EXCL): whatever already lies at a name, a link or a file, is
// never opened, written or replaced. The file is flushed to the disk and
// known to WritesInProgress while it is written, so that a signal removes
// it; on a failure it is removed. 0, or the errno.
int WriteUniqueFile(std::string& pattern, std::span<const uint8_t> bytes);
// The same for content made while it is written (FileReplace.h), each
// piece written as it comes; ECANCELED when the source gave up.
int WriteUniqueFileStreamed(std::string& pattern, const ContentSource& source);

// Flushes the file, or the folder (the names in it), to the disk. 0, or
// the errno.
int FlushFileToDisk(const std::string& path);
int FlushFolderToDisk(const std::string& folder);

// Renames `from` to `to`, replacing what is there. 0, or the errno.
int RenameOver(const std::string& from, const std::string& to);

// Removes the name `path`; nothing there is no failure, and no other is
// reported (what calls it is undoing or tidying up).
void RemoveName(const std::string& path);

}  // namespace mv
