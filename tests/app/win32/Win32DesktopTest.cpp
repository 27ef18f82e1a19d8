// What Windows users expect of the window program beyond its controls:
// files dropped on either window, and the places it keeps between runs,
// an .ini file written by hand or by an older screen included.
#include <shlobj.h>

#include <cstring>

#include "app/win32/ControlFactory.h"
#include "app/win32/WindowPlaces.h"
#include "sys/WideText.h"
#include "tests/app/win32/Win32Fixture.h"

namespace mv::win::testing {
namespace {

// What Explorer hands over when files are dropped: DROPFILES, then the
// names, each ending in a zero, and one more zero.
HDROP DropOf(const std::vector<std::wstring>& paths) {
  std::wstring names;
  for (const std::wstring& p : paths) names += p + L'\0';
  names += L'\0';
  const size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
              names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(Win32Window, AWavDroppedOnEitherWindowOpensOnceTheDropHasEnded) {
  const fs::path wav = WriteDemo(kForeign + L"_drop.WAV");
  const fs::path text = dir / L"notes.txt";
  std::ofstream(text) << "not a recording";
  struct Case {
    const char* what;
    HWND target;
    std::vector<std::wstring> files;
    bool opens;
  };
  const Case cases[] = {
      {"no .wav among them", form->Window(), {text.wstring()}, false},
      {"on the main window", form->Window(), {text.wstring(), wav.wstring()}, true},
      {"on the record window", form->Records().Window(), {wav.wstring()}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->Session().Close();
    SendMessageW(c.target, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(c.files)), 0);
    EXPECT_TRUE(form->Session().FileName().empty());  // not while the drop lasts
    Pump();
    EXPECT_EQ(!form->Session().FileName().empty(), c.opens);
    if (c.opens) {
      EXPECT_NE(WideFromUtf8(form->Session().FileName()).find(kForeign + L"_drop.WAV"),
                std::wstring::npos);
    }
  }
  EXPECT_TRUE(messages.All().empty());
}

TEST_F(Win32Window, BothWindowsFollowAScreenOfAnotherDensity) {
  // Moved to a screen of 144 dots per inch: Windows suggests a window one
  // and a half times as large, and the controls stand where they stood,
  // one and a half times as far (a pixel either way for rounding).
  struct Control {
    int id;
    POINT at;  // at 96 dpi
  };
  struct Case {
    const char* what;
    HWND window;
    std::vector<Control> controls;
  };
  const Case cases[] = {
      {"main window", form->Window(), {{kIdPlay, {850, 17}}, {kIdOpen, {824, 488}}}},
      {"record window", form->Records().Window(), {{kIdSaveList, {313, 17}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RECT client{}, window{};
    GetClientRect(c.window, &client);
    GetWindowRect(c.window, &window);
    RECT suggested{0, 0, client.right * 3 / 2, client.bottom * 3 / 2};
    AdjustWindowRectEx(&suggested, static_cast<DWORD>(GetWindowLongPtrW(c.window, GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongPtrW(c.window, GWL_EXSTYLE)));
    OffsetRect(&suggested, window.left - suggested.left, window.top - suggested.top);
    SendMessageW(c.window, WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    Pump();
    for (const Control& control : c.controls) {
      const RECT place = ControlRect(c.window, control.id);
      EXPECT_NEAR(place.left, control.at.x * 3 / 2, 2) << control.id;
      EXPECT_NEAR(place.top, control.at.y * 3 / 2, 2) << control.id;
    }
  }
}

TEST_F(Win32Window, PlacesComeBackAndBadOnesAreLeftAlone) {
  const fs::path ini = dir / L"places.ini";
  RECT before{};
  GetWindowRect(form->Window(), &before);
  struct Case {
    const char* what;
    std::string content;
    bool restores;
  };
  const Case cases[] = {
      {"no file", "", false},
      {"not numbers", "[Main]\nLeft=a\nTop=b\nRight=c\nBottom=d\n", false},
      {"right of the left edge", "[Main]\nLeft=500\nTop=100\nRight=100\nBottom=600\n", false},
      {"off every screen", "[Main]\nLeft=90000\nTop=90000\nRight=91000\nBottom=90700\n", false},
      {"a place on the screen", "[Main]\nLeft=40\nTop=30\nRight=1040\nBottom=730\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetWindowPos(form->Window(), nullptr, before.left, before.top, before.right - before.left,
                 before.bottom - before.top, SWP_NOZORDER);
    fs::remove(ini);
    if (!c.content.empty()) std::ofstream(ini) << c.content;
    const WindowPlaces::Restored restored = WindowPlaces(ini.wstring()).Restore(*form);
    EXPECT_FALSE(restored.recordsOpen);
    EXPECT_FALSE(restored.maximized);
    RECT now{};
    GetWindowRect(form->Window(), &now);
    if (c.restores) {
      EXPECT_EQ(now.left, 40);
      EXPECT_EQ(now.right, 1040);
    } else {
      EXPECT_TRUE(EqualRect(&now, &before));
    }
  }
  // What one run keeps, the next gets back: places, the record window
  // open, the dialogs' folders in any language.
  form->SetFolders({Utf8FromWide((dir / kForeign).wstring()), "C:\\text", "D:\\copy"});
  form->SetReadWhole(true);
  form->OnShowRecords();
  SetWindowPos(form->Records().Window(), nullptr, 70, 80, 800, 600, SWP_NOZORDER);
  fs::remove(ini);
  WindowPlaces(ini.wstring()).Save(*form);
  form.reset();
  form = std::make_unique<MainFrame>(UiServices{dialogs, messages, player}, false);
  const WindowPlaces::Restored restored = WindowPlaces(ini.wstring()).Restore(*form);
  EXPECT_TRUE(restored.recordsOpen);
  EXPECT_EQ(form->Folders().open, Utf8FromWide((dir / kForeign).wstring()));
  EXPECT_EQ(form->Folders().copy, "D:\\copy");
  EXPECT_TRUE(form->ReadWhole());
  RECT records{};
  GetWindowRect(form->Records().Window(), &records);
  EXPECT_EQ(records.left, 70);
  EXPECT_EQ(records.top, 80);
}

}  // namespace
}  // namespace mv::win::testing
