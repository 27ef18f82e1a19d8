// The window program for Windows.
//   moltravesco [RECORDING.wav]
// opens the recording given at start. The arguments arrive as UTF-16, so a
// file name in any language opens whatever the ANSI code page.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "MoltravescoVersion.h"
#include "app/win32/MainFrame.h"
#include "app/win32/RecordFrame.h"
#include "app/win32/SystemFileDialogs.h"
#include "app/win32/SystemMessages.h"
#include "app/win32/WaveOutPlayer.h"
#include "app/win32/WindowPlaces.h"
#include "sys/UserLocale.h"
#include "sys/WritesInProgress.h"

namespace {

constexpr const wchar_t* kUsage =
    L"usage: moltravesco [RECORDING.wav]\n"
    L"\n"
    L"Shows the logs and records of a receiver recording; opens RECORDING.wav\n"
    L"when given, else starts empty (OPEN FILE opens one).\n"
    L"\n"
    L"  --help     this text\n"
    L"  --version  the program's version\n";

std::vector<std::wstring> Arguments() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::wstring> args(argv, argv + argc);
  LocalFree(argv);
  return args;
}

// A window program has no console of its own: --help and --version are
// answered in a message box.
bool Answered(const std::vector<std::wstring>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == L"--help" || args[i] == L"-h") {
      MessageBoxW(nullptr, kUsage, mv::win::kProgramTitle, MB_OK);
      return true;
    }
    if (args[i] == L"--version") {
      const std::string version = "moltravesco " MOLTRAVESCO_VERSION;
      MessageBoxW(nullptr, std::wstring(version.begin(), version.end()).c_str(),
                  mv::win::kProgramTitle, MB_OK);
      return true;
    }
  }
  return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  const std::vector<std::wstring> args = Arguments();
  if (Answered(args)) return 0;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  mv::ApplyUserLocale();
  // A logout in the middle of EXPORT or SAVE AS undoes the write instead of
  // leaving a temporary file beside the target.
  mv::WritesInProgress::InstallSignalHandlers();

  mv::win::MainFrame::Register(instance);
  mv::win::SystemFileDialogs dialogs;
  mv::win::SystemMessages messages;
  mv::win::WaveOutPlayer player;
  mv::win::MainFrame form(mv::UiServices{dialogs, messages, player}, true);
  const mv::win::WindowPlaces places(mv::win::WindowPlaces::UserFile());
  const mv::win::WindowPlaces::Restored restored = places.Restore(form);
  form.Closing = [&] { places.Save(form); };
  form.Show(restored.maximized ? SW_SHOWMAXIMIZED : show);
  if (restored.recordsOpen) form.Records().Show();
  if (args.size() > 1) form.OpenFile(args[1]);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (form.PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  CoUninitialize();
  return static_cast<int>(msg.wParam);
}
