#pragma once
// Renaming a file in its folder without ever replacing another.
//
// Error texts name the file and give the system's reason (FileResult.h).
#include <string>
#include <string_view>

#include "sys/FileResult.h"
#include "sys/OutputTargets.h"

namespace mv {

// Gives the file at `oldPath` the name `newName` in the same folder (the
// folder part of oldPath, up to and including its last '/'). Fails, and
// changes nothing, when the new name exists already, when the old file
// does not exist, when oldPath is empty, or when newName is empty, ".",
// "..", or holds a '/' or a zero byte ('\' and ':' too on Windows). An
// existing file is never replaced: renameat2 with RENAME_NOREPLACE, and on
// a file system without it a hard link under the new name followed by
// removing the old one (which also refuses an existing name); MoveFileExW
// on Windows. `method` lets tests take the second road.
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

}  // namespace mv
