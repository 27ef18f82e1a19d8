#pragma once
// The Windows window program in the test's own process: the main window
// (hidden on close rather than ending a message loop), its dialogs,
// message boxes and player stand-ins, a demo recording in a folder of the
// test's own, and the keys and clicks a user gives.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/win32/MainFrame.h"
#include "app/win32/MainLayout.h"
#include "app/win32/RecordFrame.h"
#include "app/win32/WinText.h"
#include "recgen/DemoRecording.h"
#include "testing/FakeFileDialogs.h"
#include "testing/FakeMessages.h"
#include "testing/sound/FakeSoundPlayer.h"

namespace mv::win::testing {

namespace fs = std::filesystem;

// "é日本" and "記録": names in no single ANSI code page.
inline const std::wstring kForeign = L"\u00E9\u65E5\u672C";
inline const std::wstring kRecordsName = L"\u8A18\u9332";

inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Win32Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { MainFrame::Register(GetModuleHandleW(nullptr)); }

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("mv-win32-" + std::to_string(GetCurrentProcessId()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    form = std::make_unique<MainFrame>(UiServices{dialogs, messages, player}, false);
    form->Show(SW_SHOWNORMAL);
    Pump();
  }
  void TearDown() override {
    form.reset();
    fs::remove_all(dir);
  }

  // A demo recording of a minute (logs in most modes); two minutes hold
  // beacon messages too.
  fs::path WriteDemo(const std::wstring& name, double minutes = 1) {
    DemoOptions o;
    o.Minutes = minutes;
    const std::vector<uint8_t> bytes = BuildDemoRecording(o);
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  fs::path OpenDemo(double minutes = 1) {
    const fs::path path = WriteDemo(kForeign + L"_1.wav", minutes);
    EXPECT_TRUE(form->OpenFile(path.wstring()));
    Pump();
    return path;
  }

  // Every message waiting for the program's windows, as its loop does.
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (form->PreTranslate(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // A key pressed on `target` (with Ctrl and Shift as asked), through the
  // program's loop.
  void Key(HWND target, UINT vk, bool ctrl = false, bool shift = false) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    MSG msg{target, WM_KEYDOWN, vk, 1, 0, {}};
    if (!form->PreTranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    state[VK_CONTROL] = state[VK_SHIFT] = 0;
    SetKeyboardState(state);
    Pump();
  }
  void Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
    Pump();
  }
  void Click(int id) { Click(form->Control(id)); }

  static std::wstring ItemText(HWND list, int item, int col) {
    wchar_t text[4096] = L"";
    ListView_GetItemText(list, item, col, text, 4096);
    return text;
  }
  static std::wstring ColumnTitle(HWND list, int col) {
    wchar_t text[256] = L"";
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = 256;
    ListView_GetColumn(list, col, &c);
    return text;
  }
  static std::wstring Text(HWND w) { return WindowText(w); }
  std::wstring Text(int id) const { return WindowText(form->Control(id)); }

  fs::path dir;
  FakeFileDialogs dialogs;
  FakeMessages messages;
  FakeSoundPlayer player;
  std::unique_ptr<MainFrame> form;
};

}  // namespace mv::win::testing
