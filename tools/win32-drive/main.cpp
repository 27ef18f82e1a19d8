// Drives the Windows window program end to end under Wine for
// tools/windows-test: opens a recording as the program does from its
// command line, answers EXPORT's and "Save this information"'s dialogs
// with files in OUTDIR, takes pictures of the main window, the record
// window and a beacon panel (BMP, read from the screen), and with --play
// plays the whole recording for SECONDS, stops it and stays a second in
// silence, so that what the sound device heard can be checked.
//   moltravesco-win32-drive RECORDING OUTDIR [--play SECONDS]
// Exit status 0, or 1 when a message box was shown or a step failed.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/win32/BeaconFrame.h"
#include "app/win32/MainFrame.h"
#include "app/win32/MainLayout.h"
#include "app/win32/RecordFrame.h"
#include "app/win32/WaveOutPlayer.h"
#include "sys/UserLocale.h"
#include "sys/WideText.h"
#include "testing/FakeFileDialogs.h"
#include "testing/FakeMessages.h"

namespace {

using namespace mv;
using namespace mv::win;

void Pump(MainFrame& form, DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (form.PreTranslate(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  } while (GetTickCount64() < end);
}

// The window's client area as the screen shows it, as a 24-bit BMP file
// (without a window manager nobody draws the frames).
bool SavePicture(HWND window, const std::wstring& path) {
  RECT r{};
  GetClientRect(window, &r);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = w;
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = 24;
  const DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3);
  std::string pixels(stride * static_cast<DWORD>(h), '\0');
  GetDIBits(mem, bitmap, 0, static_cast<UINT>(h), pixels.data(),
            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return out.good();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && !(argc == 5 && std::wstring(argv[3]) == L"--play")) {
    std::fputs("usage: moltravesco-win32-drive RECORDING OUTDIR [--play SECONDS]\n", stderr);
    return 2;
  }
  const std::wstring recording = argv[1], out = std::wstring(argv[2]) + L"\\";
  const DWORD playMs = argc == 5 ? static_cast<DWORD>(std::stod(argv[4]) * 1000) : 0;
  mv::ApplyUserLocale();
  MainFrame::Register(GetModuleHandleW(nullptr));
  FakeFileDialogs dialogs;
  FakeMessages messages;
  WaveOutPlayer player;
  MainFrame form(UiServices{dialogs, messages, player}, false);
  SetWindowPos(form.Window(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  form.Show(SW_SHOWNORMAL);
  bool ok = form.OpenFile(recording);
  Pump(form, 500);
  if (!ok) {
    // Told below.
  } else if (playMs > 0) {
    SendMessageW(form.Control(kIdFileName), BM_CLICK, 0, 0);
    Pump(form, playMs);
    SendMessageW(form.Control(kIdPlay), BM_CLICK, 0, 0);
    Pump(form, 1000);
  } else {
    dialogs.QueueAnswer(Utf8FromWide(out + L"logs.csv"));
    SendMessageW(form.Control(kIdExport), BM_CLICK, 0, 0);
    ok &= SavePicture(form.Window(), out + L"main.bmp");
    RecordFrame& records = form.Records();
    SetWindowPos(records.Window(), nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    form.OnShowRecords();
    Pump(form, 300);
    dialogs.QueueAnswer(Utf8FromWide(out + L"records.csv"));
    SendMessageW(records.Control(kIdSaveList), BM_CLICK, 0, 0);
    // The first beacon message's panel, beside the list.
    int row = 0;
    for (int r = 1; r <= form.Session().RawCount() && row == 0; ++r)
      if (form.Session().BeaconAt(r)) row = r;
    records.Grid().SetSelection(row, row);
    Pump(form, 300);
    ok &= SavePicture(records.Window(), out + L"records.bmp");
    if (row > 0) {
      records.OnRecordActivated();
      SetWindowPos(records.Beacon()->Window(), nullptr, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      Pump(form, 300);
      ok &= SavePicture(records.Beacon()->Window(), out + L"beacon.bmp");
    } else {
      std::fputs("moltravesco-win32-drive: no beacon message in the recording\n", stderr);
      ok = false;
    }
  }
  for (const FakeMessages::Shown& shown : messages.All()) {
    std::fwprintf(stderr, L"moltravesco-win32-drive: message shown: %ls\n",
                  WideFromUtf8(shown.text).c_str());
    ok = false;
  }
  return ok ? 0 : 1;
}
