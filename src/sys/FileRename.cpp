// Renaming, the same on every system: which names are refused, the check
// that the file is still the one read, and the error text. The halves
// rename without replacing.
#include "sys/FileRename.h"

#include <cerrno>
#include <cstring>

#include "sys/SystemHalves.h"

namespace mv {
namespace {

std::string FailureText(const std::string& oldPath, std::string_view newName,
                        std::string_view reason) {
  return FileFailure("Cannot rename file", oldPath, reason).Error + " (new name \"" +
         FolderPart(oldPath) + std::string(newName) + "\")";
}

}  // namespace

std::string RenameFailureText(const std::string& oldPath, std::string_view newName, int err) {
  return FailureText(oldPath, newName, std::strerror(err));
}

FileResult RenameNoReplace(const std::string& oldPath, std::string_view newName,
                           RenameMethod method, const FileIdentity* expected) {
  if (oldPath.empty()) return FileFailure("Cannot rename file", oldPath, ENOENT);
  if (HasZeroByte(oldPath)) return FileFailure("Cannot rename file", oldPath, EINVAL);
  if (newName.empty() || newName == "." || newName == ".." ||
      newName.find_first_of(kNotInFileName) != std::string_view::npos || HasZeroByte(newName)) {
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
  std::string reason;
  if (MoveNoReplace(oldPath, FolderPart(oldPath) + std::string(newName), method, reason))
    return {true, {}};
  return {false, FailureText(oldPath, newName, reason)};
}

}  // namespace mv
