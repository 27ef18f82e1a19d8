// The main window's messages: what its controls, keys, timers and drops
// do. Its construction and actions are in MainFrame.cpp.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cwctype>

#include "app/win32/ControlFactory.h"
#include "app/win32/FrameProc.h"
#include "app/win32/MainFrame.h"
#include "app/win32/MainLayout.h"
#include "app/win32/RecordFrame.h"
#include "app/win32/TimelineCanvas.h"
#include "app/win32/WinPlayback.h"
#include "app/win32/WinText.h"

namespace mv::win {
namespace {

// True only for a path of at least four characters whose last four, lowered one by one, are
// ".wav": "TAKE.WAV" passes, "a.wave" and "wav" do not.
bool IsRecordingName(const std::wstring& path) {
  if (path.size() < 4) return false;
  std::wstring ext = path.substr(path.size() - 4);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(c));
  return ext == L".wav";
}

}  // namespace

LRESULT CALLBACK MainFrame::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Hands the message to FrameProc together with the member that holds the window handle and
  // Handle, the member that does the work.
  return FrameProc(hwnd, msg, wp, lp, &MainFrame::hwnd_, &MainFrame::Handle);
}

LRESULT MainFrame::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: CreateControls(); return 0;
    case WM_SIZE:
      // Layout runs only once records_ is set; size messages that come before it are ignored.
      if (records_) Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      // Smallest outer size: the 96-dpi client minimum (971 x 413) scaled to the current dpi,
      // grown by the frame of the window's present styles.
      RECT r{0, 0, Scaled(kMainClientWidth, dpi_), Scaled(kMainMinClientHeight, dpi_)};
      AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      info->ptMinTrackSize = {r.right - r.left, r.bottom - r.top};
      return 0;
    }
    case WM_DPICHANGED: {
      // The new dpi is in the high word of wp. The fonts are rebuilt and sent to every child, the
      // window takes the suggested rectangle in lp, and only then are the grid sizes and places
      // redone.
      dpi_ = HIWORD(wp);
      ApplyFonts();
      EnumChildWindows(
          hwnd_,
          [](HWND child, LPARAM font) {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(font_));
      const RECT* r = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyLogGridSizes();
      Layout();
      return 0;
    }
    case WM_COMMAND: OnCommand(LOWORD(wp), HIWORD(wp)); return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      auto* header = reinterpret_cast<NMHDR*>(lp);
      // Only the log grid's notifications are handled; any other leaves the result at 0.
      if (header->idFrom == static_cast<UINT_PTR>(kIdLogGrid)) OnGridNotify(*header, result);
      return result;
    }
    case WM_DRAWITEM: DrawClickLabel(*reinterpret_cast<DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_CTLCOLORSTATIC: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
      // A swatch returns its brush by offset from kIdSwatchFirst, so SwatchId(2) paints with
      // swatchBrushes_[2]; swatchBrushes_ must hold one brush per swatch. Other statics go on to
      // DefWindowProcW.
      if (id >= kIdSwatchFirst && id <= kIdSwatchLast)
        return reinterpret_cast<LRESULT>(swatchBrushes_[static_cast<size_t>(id - kIdSwatchFirst)]);
      break;
    }
    case WM_TIMER:
      // Timer ids other than the playhead's belong to the playback.
      if (wp == kPlayheadTimerId)
        UpdatePlayhead();
      else
        playback_->OnTimer(wp);
      return 0;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wp)); return 0;
    case kOpenDroppedMessage: {
      // Opened once the drop has ended: the program that dragged the file
      // is not kept waiting on a message box.
      std::unique_ptr<std::wstring> path(reinterpret_cast<std::wstring*>(lp));
      OpenFile(*path);
      return 0;
    }
    case WM_CLOSE:
      // Closing runs before anything changes. Then sound stops and the record window hides. The
      // program destroys the window; with quitOnClose_ false it is only hidden and can be shown
      // again.
      if (Closing) Closing();
      StopAllSound();
      records_->Hide();
      if (quitOnClose_) {
        DestroyWindow(hwnd_);
      } else {
        ShowWindow(hwnd_, SW_HIDE);
      }
      return 0;
    case WM_DESTROY:
      // Only the program's window ends the message loop.
      if (quitOnClose_) PostQuitMessage(0);
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

void MainFrame::OnCommand(int id, int code) {
  if (id >= kIdModeFirst && id <= kIdModeLast) {
    // Any click on a mode box refreshes the shown logs.
    if (code == BN_CLICKED) RefreshShownLogs();
    return;
  }
  switch (id) {
    case kIdFreqAll:
    case kIdCodeAll:
      if (code != BN_CLICKED) return;
      // A checked ALL box disables its edit box: kIdFreqAll controls kIdFreqEdit, kIdCodeAll
      // controls kIdCodeEdit.
      EnableWindow(Control(id == kIdFreqAll ? kIdFreqEdit : kIdCodeEdit), !Checked(id));
      RefreshShownLogs();
      return;
    case kIdFreqEdit:
    case kIdCodeEdit:
      if (code == EN_CHANGE) RefreshShownLogs();
      return;
    case kIdRenameEdit:
      if (code == EN_CHANGE) UpdateActions();
      return;
    case kIdReadWhole:
      // For the next open: the recording shown stays as it was read.
      if (code == BN_CLICKED) session_.SetReadWhole(Checked(kIdReadWhole));
      return;
    default: break;
  }
  // Buttons and the dialog keys tell BN_CLICKED, accelerators 1.
  if (code != BN_CLICKED && id < kKeyOpen) return;
  switch (id) {
    case kIdOpen: return OnOpen();
    case kIdExport: return OnExport();
    case kIdClose: return OnClose();
    case kIdSaveAs: return OnSaveAs();
    case kIdRename: return OnRename();
    case kIdSaveAudio: return OnSaveAudio();
    case kIdLabels: return OnSaveLabels();
    case kIdPlay: return OnPlayStop();
    case kIdAllOn: return OnAllModes(true);
    case kIdAllOff: return OnAllModes(false);
    case kIdFileName: return OnPlayWholeRecording();
    case kIdCount:
    // Both the count label and the records key show the record window.
    case kKeyRecords: return OnShowRecords();
    // A button's key goes through ClickIfEnabled with the button's id, not straight to the action.
    case kKeyOpen: return ClickIfEnabled(kIdOpen);
    case kKeyExport: return ClickIfEnabled(kIdExport);
    case kKeySaveAs: return ClickIfEnabled(kIdSaveAs);
    case kKeyEditName: return OnEditNameKey();
    case kKeyFindFreq: return OnFindFreqKey();
    case kKeyQuit:
    case kKeyCloseWindow: return OnClose();
    case kKeyStop:
    // The stop key and Esc (IDCANCEL) both stop all sound.
    case IDCANCEL: return StopAllSound();
    case kKeyReadWhole: return SetReadWhole(!ReadWhole());
    case kKeySaveAudio: return ClickIfEnabled(kIdSaveAudio);
    case kKeyLabels: return ClickIfEnabled(kIdLabels);
    case IDOK: return OnEnter();
    default: return;
  }
}

void MainFrame::OnEnter() {
  // Enter where the dialog keys send it: the focused control decides.
  const HWND focus = GetFocus();
  if (focus == grid_.Window()) {
    // With the grid focused, Enter plays only when a log is selected.
    if (SelectedLog() >= 0) PlayStart();
  } else if (focus == Control(kIdRenameEdit)) {
    ClickIfEnabled(kIdRename);
  } else if (focus && GetParent(focus) == hwnd_) {
    const int id = GetDlgCtrlID(focus);
    if (IsWindowEnabled(focus) && id != kIdFreqEdit && id != kIdCodeEdit) OnCommand(id, BN_CLICKED);
  }
}

void MainFrame::OnGridNotify(NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case LVN_GETDISPINFOW: grid_.FillDisplayInfo(reinterpret_cast<NMLVDISPINFOW&>(header)); break;
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
      // Only a change of the selected bit counts; focus or other state changes are skipped.
      if ((change.uChanged & LVIF_STATE) &&
          ((change.uNewState ^ change.uOldState) & LVIS_SELECTED)) {
        GridSelectionChanged();
        UpdateActions();
      }
      break;
    }
    // A range of rows changed state at once in the virtual list, so the selection is read again.
    case LVN_ODSTATECHANGED:
      GridSelectionChanged();
      UpdateActions();
      break;
    case NM_DBLCLK:
      // A double click outside any row has iItem -1 and is ignored.
      if (reinterpret_cast<NMITEMACTIVATE&>(header).iItem >= 0) PlayStart();
      break;
    case LVN_KEYDOWN:
      // Space plays and stops as PLAY does.
      if (reinterpret_cast<NMLVKEYDOWN&>(header).wVKey == VK_SPACE) {
        ClickIfEnabled(kIdPlay);
        // A nonzero result keeps Space out of the list view's incremental search.
        result = 1;
      }
      break;
    default: break;
  }
}

void MainFrame::OnDropFiles(HDROP drop) {
  // Index 0xFFFFFFFF asks for the number of dropped files; the loop stops at the first path ending
  // in .wav.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::wstring chosen;
  for (UINT i = 0; i < count && chosen.empty(); ++i) {
    // The length query leaves out the terminator, so one more character is allocated, then trimmed
    // after the copy.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size()));
    path.resize(path.size() - 1);
    if (IsRecordingName(path)) chosen = path;
  }
  // The drop is released before anything is opened. The string goes by pointer in lParam, and the
  // handler of kOpenDroppedMessage takes ownership and deletes it.
  DragFinish(drop);
  if (!chosen.empty())
    PostMessageW(hwnd_, kOpenDroppedMessage, 0, reinterpret_cast<LPARAM>(new std::wstring(chosen)));
}

bool MainFrame::PreTranslate(MSG& msg) {
  // Routed by the root window: the main window tries its accelerators, then the dialog keys. Any
  // other window goes to the record window, which handles its own window and the beacon panel.
  const HWND top = GetAncestor(msg.hwnd, GA_ROOT);
  if (top == hwnd_) {
    // Space in the list reaches it as LVN_KEYDOWN; the other keys here.
    if (TranslateAcceleratorW(hwnd_, accel_, &msg)) return true;
    return IsDialogMessageW(hwnd_, &msg);
  }
  if (records_ && records_->PreTranslate(msg)) return true;
  return false;
}

}  // namespace mv::win
