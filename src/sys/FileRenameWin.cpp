// Renaming on Windows. There is no hard-link road to take: MoveFileExW
// without MOVEFILE_REPLACE_EXISTING refuses an existing name on every file
// system, so both methods are the same call.
#include <windows.h>

#include "sys/FileRename.h"
#include "sys/SystemHalves.h"
#include "sys/WideText.h"

namespace mv {

bool MoveNoReplace(const std::string& oldPath, const std::string& newPath, RenameMethod method,
                   std::string& reason) {
  (void)method;
  if (MoveFileExW(WideFromUtf8(oldPath).c_str(), WideFromUtf8(newPath).c_str(),
                  MOVEFILE_WRITE_THROUGH))
    return true;
  reason = SystemErrorText(GetLastError());
  return false;
}

// GetFileAttributesW does not follow a symbolic link: a dangling one counts.
bool NameExists(const std::string& path) {
  return !HasZeroByte(path) &&
         GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace mv
