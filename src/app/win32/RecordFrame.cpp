/*
 * Builds and runs the record window: a top panel of labels and buttons over a virtual list of the
 * session's record rows, owned by the main window. Register must run first, for this class and the
 * beacon panel's. The constructor then reads the screen's dpi and creates the window, whose
 * WM_CREATE builds and places the controls. Buttons and keys save the list or beacon positions
 * through the shared file actions, play the selected rows' sound through selection_ with a timer
 * for its end, and open a beacon panel for a beacon row. The main window's PreTranslate passes
 * this window's messages here; a dropped .wav goes out through RecordingDropped.
 */
#include "app/win32/RecordFrame.h"

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cwctype>

#include "app/win32/BeaconFrame.h"
#include "app/win32/ControlFactory.h"
#include "app/win32/FrameProc.h"
#include "app/win32/SystemFileDialogs.h"
#include "app/win32/WinText.h"
#include "application/RecordingFileActions.h"
#include "application/WindowTexts.h"
#include "beacon/BeaconMap.h"
#include "output/PartWav.h"
#include "platform/Messages.h"
#include "platform/sound/SoundPlayer.h"
#include "rawview/RawGridText.h"
#include "session/RecordingSession.h"
#include "sys/WideText.h"
#include "view/CellText.h"

namespace mv::win {
namespace {

// Registered by Register and used by the constructor; both must agree.
constexpr const wchar_t* kClass = L"MoltravescoRecords";

// Like ControlPlace but with no anchor: the top panel keeps its places whatever the window's size.
struct TopControl {
  int id;
  ControlKind kind;
  const wchar_t* caption;
  int x, y, w, h;  // w = 0: as large as the caption
};

// The top panel, 49 pixels high, as on Linux.
constexpr TopControl kTop[] = {
    {kIdWavSize, ControlKind::Label, L"", 8, 16, 0, 0},
    // Between the size label (eight digits) and "Save this information".
    {kIdSavePositions, ControlKind::Button, L"Save positions", 180, 17, 127, 26},
    {kIdSaveList, ControlKind::Button, L"Save this information", 313, 17, 160, 26},
    {kIdRawCount, ControlKind::Label, L"", 479, 31, 0, 0},
    {kIdPlaySelection, ControlKind::Button, L"Play the selection", 624, 16, 138, 25},
    {kIdPlayStatus, ControlKind::Label, L"", 624, 1, 160, 15},
};

// A fixed-pitch font about 12 pixels high whose point and comma differ
// clearly (frequencies and levels are full of both).
HFONT ListFont(int dpi) {
  return MakeFont({L"DejaVu Sans Mono", L"Consolas", L"MS Gothic", L"IPAGothic", L"Courier New"},
                  12, dpi);
}

// Ctrl+S sends kKeySaveList and Esc sends kKeyRecordEscape, both ids at or above kKeySaveList so
// OnCommand takes them with code 1.
const ACCEL kKeys[] = {
    {FCONTROL | FVIRTKEY, 'S', kKeySaveList},
    {FVIRTKEY, VK_ESCAPE, kKeyRecordEscape},
};

}  // namespace

void RecordFrame::Register(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);
  // Registers the beacon panel's class too, so OnRecordActivated can create it later.
  BeaconFrame::Register(instance);
}

RecordFrame::RecordFrame(RecordingSession& session, UiServices& services,
                         RecordingFileActions& files, HWND owner)
    : session_(session),
      services_(services),
      files_(files),
      selection_(session, services.player, services.messages),
      owner_(owner),
      grid_(session.RecordRows(), true) {
  HDC screen = GetDC(nullptr);
  // The dpi comes from the screen's device context, before any window exists.
  dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT r{0, 0, Scaled(kRawClientWidth, dpi_), Scaled(kRawClientHeight, dpi_)};
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
  // Turns the wanted client size into the outer size for these styles.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  // Owned by the main window: no taskbar entry, and it goes with it.
  CreateWindowExW(exStyle, kClass, WideFromUtf8(kRecordWindowTitle).c_str(), style, CW_USEDEFAULT,
                  CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, owner, nullptr,
                  GetModuleHandleW(nullptr), this);
  // The table is destroyed in the destructor.
  accel_ = CreateAcceleratorTableW(const_cast<ACCEL*>(kKeys), static_cast<int>(std::size(kKeys)));
}

RecordFrame::~RecordFrame() {
  // The beacon panel is released before this window is destroyed.
  beacon_.reset();
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  DestroyAcceleratorTable(accel_);
  DeleteObject(font_);
}

void RecordFrame::CreateControls() {
  // The font exists before any control is made, since each control is created with it.
  font_ = ListFont(dpi_);
  for (const TopControl& c : kTop) MakeControl(hwnd_, c.kind, c.id, c.caption, font_);
  grid_.Create(hwnd_, kIdRecordGrid, font_);
  // The row height of the Linux list: the text's height and 4 pixels.
  grid_.FitColumns(kRawGridWidthSamples, 100, 4);
  HWND tips = MakeTooltips(hwnd_);
  AddTooltip(tips, Control(kIdSaveList), L"Write the list as comma-separated text (Ctrl+S)");
  AddTooltip(tips, Control(kIdPlaySelection),
             L"Play the audio from the first to the last selected record (Space in the list); "
             L"Esc stops it");
  AddTooltip(tips, Control(kIdSavePositions),
             L"Write the positions of the beacon messages as a map file (KML, GPX or GeoJSON, by "
             L"the name's extension)");
  Layout();
  // The three action buttons stay disabled until a recording is open.
  SetRecordingOpen(false);
}

void RecordFrame::Layout() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  for (const TopControl& c : kTop) {
    HWND w = Control(c.id);
    // A caption-sized label is moved to its scaled place and then fitted to its text; other
    // controls get their scaled rectangle.
    if (c.w == 0) {
      SetWindowPos(w, nullptr, Scaled(c.x, dpi_), Scaled(c.y, dpi_), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      FitLabel(w);
    } else {
      PlaceControl(w, RECT{c.x, c.y, c.x + c.w, c.y + c.h}, dpi_);
    }
  }
  // The grid fills the client area below the 49-pixel panel; its height is held at 0 when the
  // window is lower than the panel.
  const int top = Scaled(49, dpi_);
  SetWindowPos(grid_.Window(), nullptr, 0, top, client.right,
               std::max<LONG>(0, client.bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);
}

void RecordFrame::Show() {
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  // Focus goes to the list so Space, Enter and Esc reach it.
  SetFocus(grid_.Window());
}

void RecordFrame::ShowSessionTexts() {
  SetWindowTextW(Control(kIdWavSize), WideFromLatin1(session_.WavSizeText()).c_str());
  FitLabel(Control(kIdWavSize));
  SetWindowTextW(Control(kIdRawCount), WideFromLatin1(session_.RecordCountText()).c_str());
  FitLabel(Control(kIdRawCount));
}

void RecordFrame::SetRecordingOpen(bool open) {
  // The three buttons are enabled or disabled together.
  for (int id : {kIdSaveList, kIdPlaySelection, kIdSavePositions}) EnableWindow(Control(id), open);
}

void RecordFrame::OnSaveList() { files_.SaveRecords(HandleOf(hwnd_)); }

void RecordFrame::OnSavePositions() { files_.SaveBeaconMap(HandleOf(hwnd_)); }

void RecordFrame::OnPlaySelection() {
  // Other sound is stopped and any running end timer killed before a new play starts.
  if (StopOthers) StopOthers();
  KillTimer(hwnd_, kSoundTimerId);
  const std::optional<SelectionSound::Started> started =
      selection_.Play(HandleOf(hwnd_), grid_.SelectionTop(), grid_.SelectionBottom());
  // Nothing to play: the status text and timer stay as they are.
  if (!started) return;
  if (started->Playing)
    SetTimer(hwnd_, kSoundTimerId,
             static_cast<UINT>(std::min<int64_t>(started->Milliseconds, INT32_MAX)), nullptr);
  SetWindowTextW(Control(kIdPlayStatus), WideFromUtf8(started->Text).c_str());
}

void RecordFrame::StopSound() {
  KillTimer(hwnd_, kSoundTimerId);
  selection_.Stop();
}

void RecordFrame::EscapePressed() {
  // The first Esc stops the sound; Esc with nothing playing hides the window.
  if (selection_.Playing())
    StopSound();
  else
    Hide();
}

void RecordFrame::OnRecordActivated() {
  const std::optional<BeaconDetails> details = session_.BeaconAt(grid_.SelectionTop());
  // Only a beacon row opens a panel; the panel is created once and reused.
  if (!details) return;
  if (!beacon_) beacon_ = std::make_unique<BeaconFrame>(hwnd_, services_.messages);
  beacon_->ShowDetails(*details);
  beacon_->Show();
}

bool RecordFrame::PreTranslate(MSG& msg) {
  const HWND top = GetAncestor(msg.hwnd, GA_ROOT);
  // The beacon panel gets the dialog keys only, not this window's accelerators.
  if (beacon_ && top == beacon_->Window()) return IsDialogMessageW(top, &msg);
  if (top != hwnd_) return false;
  if (TranslateAcceleratorW(hwnd_, accel_, &msg)) return true;
  return IsDialogMessageW(hwnd_, &msg);
}

LRESULT CALLBACK RecordFrame::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return FrameProc(hwnd, msg, wp, lp, &RecordFrame::hwnd_, &RecordFrame::Handle);
}

LRESULT RecordFrame::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: CreateControls(); return 0;
    case WM_SIZE:
      // Size messages before the grid exists, during creation, are skipped.
      if (grid_.Window()) Layout();
      return 0;
    case WM_DPICHANGED: {
      // Moved to a screen of another density: the font and every place
      // follow it.
      dpi_ = HIWORD(wp);
      // The old font is freed first; the new one goes to every child and the columns are refitted.
      DeleteObject(font_);
      font_ = ListFont(dpi_);
      EnumChildWindows(
          hwnd_,
          [](HWND child, LPARAM font) {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(font_));
      grid_.FitColumns(kRawGridWidthSamples, 100, 4);
      const RECT* r = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      return 0;
    }
    case WM_GETMINMAXINFO: {
      RECT r{0, 0, Scaled(kRawMinClientWidth, dpi_), Scaled(kRawMinClientHeight, dpi_)};
      AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
      reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = {r.right - r.left, r.bottom - r.top};
      return 0;
    }
    case WM_COMMAND: OnCommand(LOWORD(wp), HIWORD(wp)); return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      auto* header = reinterpret_cast<NMHDR*>(lp);
      if (header->idFrom == static_cast<UINT_PTR>(kIdRecordGrid)) OnGridNotify(*header, result);
      return result;
    }
    case WM_TIMER:
      // The timer fires once: it is killed and the selection is told its sound has ended.
      if (wp == kSoundTimerId) {
        KillTimer(hwnd_, kSoundTimerId);
        selection_.Ended();
      }
      return 0;
    case WM_DROPFILES: {
      auto drop = reinterpret_cast<HDROP>(wp);
      // Only the first dropped file counts; it passes on only with a .wav ending and a
      // RecordingDropped set.
      std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
      DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size()));
      path.resize(path.size() - 1);
      DragFinish(drop);
      std::wstring ext = path.size() >= 4 ? path.substr(path.size() - 4) : L"";
      for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(c));
      if (ext == L".wav" && RecordingDropped) RecordingDropped(path);
      return 0;
    }
    case WM_CLOSE:
      // Closing stops the sound and hides the window without destroying it.
      StopSound();
      Hide();
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

void RecordFrame::OnCommand(int id, int code) {
  // Same rule as the main window: ids below kKeySaveList act only on BN_CLICKED.
  if (code != BN_CLICKED && id < kKeySaveList) return;
  switch (id) {
    case kIdSaveList: return OnSaveList();
    case kIdSavePositions: return OnSavePositions();
    case kIdPlaySelection: return OnPlaySelection();
    case kKeySaveList:
      if (IsWindowEnabled(Control(kIdSaveList))) OnSaveList();
      return;
    case kKeyRecordEscape:
    case IDCANCEL: return EscapePressed();
    case IDOK:
      // Enter in the list: a beacon record opens its panel, any other row
      // plays the selection.
      if (GetFocus() == grid_.Window()) {
        // Enter on a beacon row opens its panel; on another row it plays only when the play button
        // is enabled.
        if (session_.BeaconAt(grid_.SelectionTop()))
          OnRecordActivated();
        else if (IsWindowEnabled(Control(kIdPlaySelection)))
          OnPlaySelection();
      } else if (GetFocus() && GetParent(GetFocus()) == hwnd_ && IsWindowEnabled(GetFocus())) {
        OnCommand(GetDlgCtrlID(GetFocus()), BN_CLICKED);
      }
      return;
    default: return;
  }
}

void RecordFrame::OnGridNotify(NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case LVN_GETDISPINFOW: grid_.FillDisplayInfo(reinterpret_cast<NMLVDISPINFOW&>(header)); break;
    case NM_DBLCLK:
      if (reinterpret_cast<NMITEMACTIVATE&>(header).iItem >= 0) OnRecordActivated();
      break;
    case LVN_KEYDOWN:
      if (reinterpret_cast<NMLVKEYDOWN&>(header).wVKey == VK_SPACE) {
        // Space plays only when the play button is enabled, and is marked as used either way.
        if (IsWindowEnabled(Control(kIdPlaySelection))) OnPlaySelection();
        result = 1;
      }
      break;
    default: break;
  }
}

}  // namespace mv::win
