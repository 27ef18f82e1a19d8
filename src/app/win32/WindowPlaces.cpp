/*
 * Keeps window positions, the record window's visibility, READ WHOLE and the dialogs' last folders
 * in an .ini file through the Windows profile functions. Restore reads each section back into the
 * MainFrame and returns the two show states for the caller. Save writes them out. Both do nothing
 * when the path is empty. A file that does not exist yet is first created holding only a UTF-16
 * byte order mark.
 */
#include "app/win32/WindowPlaces.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "app/win32/MainFrame.h"
#include "app/win32/RecordFrame.h"
#include "sys/WideText.h"

namespace mv::win {
namespace {

constexpr const wchar_t* kFields[] = {L"Left", L"Top", L"Right", L"Bottom"};

void SavePlace(const std::wstring& file, const wchar_t* section, HWND window) {
  WINDOWPLACEMENT place{};
  place.length = sizeof place;
  if (!GetWindowPlacement(window, &place)) return;
  const RECT& r = place.rcNormalPosition;
  // The normal rectangle is stored, so a maximized window comes back at the size it had before it
  // was maximized.
  const LONG values[] = {r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < 4; ++i)
    WritePrivateProfileStringW(section, kFields[i], std::to_wstring(values[i]).c_str(),
                               file.c_str());
  // Read back by Restore into Restored::maximized rather than through RestorePlace.
  WritePrivateProfileStringW(section, L"Maximized", place.showCmd == SW_SHOWMAXIMIZED ? L"1" : L"0",
                             file.c_str());
}

// A place kept from an earlier run, unless it lies off every screen now.
void RestorePlace(const std::wstring& file, const wchar_t* section, HWND window) {
  LONG values[4];
  for (int i = 0; i < 4; ++i) {
    // -32768 is the default for a missing key; any missing field leaves the window where it is.
    values[i] = static_cast<LONG>(GetPrivateProfileIntW(section, kFields[i], -32768, file.c_str()));
    if (values[i] == -32768) return;
  }
  RECT r{values[0], values[1], values[2], values[3]};
  // MONITOR_DEFAULTTONULL gives null for a rectangle that lies on no monitor, e.g. one saved on a
  // screen since removed.
  if (r.right <= r.left || r.bottom <= r.top || !MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return;
  WINDOWPLACEMENT place{};
  place.length = sizeof place;
  GetWindowPlacement(window, &place);
  place.rcNormalPosition = r;
  // SW_HIDE keeps SetWindowPlacement from showing the window; only its normal rectangle changes
  // here.
  place.showCmd = SW_HIDE;
  SetWindowPlacement(window, &place);
}

std::string ReadFolder(const std::wstring& file, const wchar_t* key) {
  wchar_t text[32768] = L"";
  GetPrivateProfileStringW(L"Folders", key, L"", text, 32768, file.c_str());
  return Utf8FromWide(text);
}

void WriteFolder(const std::wstring& file, const wchar_t* key, const std::string& folder) {
  WritePrivateProfileStringW(L"Folders", key, WideFromUtf8(folder).c_str(), file.c_str());
}

}  // namespace

std::wstring WindowPlaces::UserFile() {
  PWSTR folder = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder)))
    return {};
  std::wstring path = folder;
  CoTaskMemFree(folder);
  // KF_FLAG_CREATE makes the application data folder itself; the program's subfolder is made here,
  // and CreateDirectoryW leaves an existing one as it is.
  path += L"\\moltravesco";
  CreateDirectoryW(path.c_str(), nullptr);
  return path + L"\\moltravesco.ini";
}

WindowPlaces::Restored WindowPlaces::Restore(MainFrame& form) const {
  Restored restored;
  if (path_.empty()) return restored;
  RestorePlace(path_, L"Main", form.Window());
  RestorePlace(path_, L"Records", form.Records().Window());
  form.SetFolders(
      {ReadFolder(path_, L"Open"), ReadFolder(path_, L"Text"), ReadFolder(path_, L"Copy")});
  restored.recordsOpen = GetPrivateProfileIntW(L"Records", L"Visible", 0, path_.c_str()) != 0;
  restored.maximized = GetPrivateProfileIntW(L"Main", L"Maximized", 0, path_.c_str()) != 0;
  form.SetReadWhole(GetPrivateProfileIntW(L"Open", L"ReadWhole", 0, path_.c_str()) != 0);
  return restored;
}

void WindowPlaces::Save(MainFrame& form) const {
  if (path_.empty()) return;
  // The profile functions write a new file in the ANSI code page, which
  // loses a folder named in another script; a file that begins with the
  // UTF-16 byte order mark is written in UTF-16.
  HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // CREATE_NEW fails on an existing file, so the mark is written only into a new file and an
  // existing file is never cut short.
  if (file != INVALID_HANDLE_VALUE) {
    const unsigned char bom[] = {0xFF, 0xFE};
    DWORD written = 0;
    WriteFile(file, bom, sizeof bom, &written, nullptr);
    CloseHandle(file);
  }
  SavePlace(path_, L"Main", form.Window());
  SavePlace(path_, L"Records", form.Records().Window());
  WritePrivateProfileStringW(L"Records", L"Visible",
                             IsWindowVisible(form.Records().Window()) ? L"1" : L"0", path_.c_str());
  WritePrivateProfileStringW(L"Open", L"ReadWhole", form.ReadWhole() ? L"1" : L"0", path_.c_str());
  const DialogFolders folders = form.Folders();
  WriteFolder(path_, L"Open", folders.open);
  WriteFolder(path_, L"Text", folders.text);
  WriteFolder(path_, L"Copy", folders.copy);
}

}  // namespace mv::win
