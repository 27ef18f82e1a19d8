/*
 * Both entry points go through one routine that turns the UTF-8 request into UTF-16, fills an
 * OPENFILENAMEW and runs the open or the save dialog on it. The chosen path comes back as UTF-8; a
 * cancel, or a dialog that fails, gives nullopt.
 */
#include "app/win32/SystemFileDialogs.h"

#include <commdlg.h>

#include <vector>

#include "sys/WideText.h"

namespace mv::win {
namespace {

// "a|b|c|d" as the system reads it: "a\0b\0c\0d\0\0".
std::wstring SystemFilter(const std::wstring& filter) {
  // For example "Recordings|*.wav" becomes "Recordings\0*.wav\0\0": each pipe turns into a null,
  // and the two nulls pushed after it end the list.
  std::wstring out = filter;
  for (wchar_t& c : out)
    if (c == L'|') c = L'\0';
  out.push_back(L'\0');
  out.push_back(L'\0');
  return out;
}

std::optional<std::string> Run(HWND owner, const FileDialogRequest& request, bool save) {
  // Room for long paths: the manifest lets the program use them.
  std::vector<wchar_t> name(32768, L'\0');
  // Copying at most size - 1 characters keeps the last slot zero, so the buffer stays terminated;
  // a longer initial name is cut short.
  WideFromUtf8(request.initialFileName).copy(name.data(), name.size() - 1);
  const std::wstring filter = SystemFilter(WideFromUtf8(request.filter));
  const std::wstring initialDirectory = WideFromUtf8(request.initialDirectory);
  // The system takes the extension without its dot.
  std::wstring ext = WideFromUtf8(request.defaultExtension);
  if (!ext.empty() && ext[0] == L'.') ext.erase(0, 1);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrInitialDir = initialDirectory.empty() ? nullptr : initialDirectory.c_str();
  ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
  // OFN_NOCHANGEDIR keeps the process's current directory where it was, whatever folder the user
  // browses to.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  if (save) {
    if (request.confirmOverwrite) ofn.Flags |= OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&ofn)) return std::nullopt;
  } else {
    ofn.Flags |= OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  }
  // The dialog writes the chosen path into the buffer; it is read up to its first null.
  return Utf8FromWide(name.data());
}

}  // namespace

std::optional<std::string> SystemFileDialogs::OpenFile(WindowHandle owner,
                                                       const FileDialogRequest& request) {
  return Run(WindowOf(owner), request, false);
}

std::optional<std::string> SystemFileDialogs::SaveFile(WindowHandle owner,
                                                       const FileDialogRequest& request) {
  return Run(WindowOf(owner), request, true);
}

}  // namespace mv::win
