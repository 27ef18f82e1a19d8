#include "app/win32/BeaconFrame.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>

#include "app/win32/ControlFactory.h"
#include "app/win32/FrameProc.h"
#include "app/win32/SystemFileDialogs.h"
#include "app/win32/WinText.h"
#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "sys/WideText.h"

namespace mv::win {
namespace {

constexpr const wchar_t* kClass = L"MoltravescoBeacon";
constexpr int kWidth = 520, kHeight = 470;

}  // namespace

bool CopyToClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  bool ok = false;
  if (memory) {
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!ok) GlobalFree(memory);
  }
  CloseClipboard();
  return ok;
}

void BeaconFrame::Register(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);
}

BeaconFrame::BeaconFrame(HWND owner, Messages& messages) : messages_(messages) {
  OpenUrl = [](const std::wstring& url) {
    return reinterpret_cast<INT_PTR>(
               ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
  };
  HDC screen = GetDC(nullptr);
  dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT r{0, 0, Scaled(kWidth, dpi_), Scaled(kHeight, dpi_)};
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
  CreateWindowExW(WS_EX_CONTROLPARENT, kClass, L"Beacon message", style, CW_USEDEFAULT,
                  CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, owner, nullptr,
                  GetModuleHandleW(nullptr), this);
}

BeaconFrame::~BeaconFrame() {
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  DeleteObject(font_);
}

void BeaconFrame::ShowDetails(const BeaconDetails& details) {
  HWND list = Control(kIdBeaconFields);
  ListView_DeleteAllItems(list);
  const auto rows = BeaconFieldList(details);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    // The detail texts are UTF-8 (the degree sign of the positions).
    std::wstring name = WideFromUtf8(rows[static_cast<size_t>(r)].first);
    std::wstring value = WideFromUtf8(rows[static_cast<size_t>(r)].second);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = r;
    item.pszText = name.data();
    ListView_InsertItem(list, &item);
    ListView_SetItemText(list, r, 1, value.data());
  }
  ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE);
  ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE_USEHEADER);
  summary_ = WideFromUtf8(BeaconSummaryText(details));
  coordinates_.clear();
  if (details.position.present)
    coordinates_ = WideFromUtf8(BeaconDecimalDegrees(details.position.latitudeSeconds) + "," +
                                BeaconDecimalDegrees(details.position.longitudeSeconds));
  // A message without a position has nothing to show on a map.
  EnableWindow(Control(kIdBeaconMap), !coordinates_.empty());
}

void BeaconFrame::Show() {
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

void BeaconFrame::OnCopy() { CopyToClipboard(hwnd_, summary_); }

void BeaconFrame::OnShowOnMap() {
  if (coordinates_.empty()) return;
  if (OpenUrl(L"geo:" + coordinates_)) return;
  if (messages_.Confirm(HandleOf(hwnd_),
                        "No program on this computer opens map positions (geo: links). "
                        "Copy the coordinates " +
                            Utf8FromWide(coordinates_) + " to the clipboard?"))
    CopyToClipboard(hwnd_, coordinates_);
}

int BeaconFrame::FieldCount() const { return ListView_GetItemCount(Control(kIdBeaconFields)); }

std::wstring BeaconFrame::FieldText(int row, int col) const {
  wchar_t text[1024] = L"";
  ListView_GetItemText(Control(kIdBeaconFields), row, col, text, 1024);
  return text;
}

void BeaconFrame::Layout() {
  RECT c{};
  GetClientRect(hwnd_, &c);
  const int margin = Scaled(9, dpi_), bw = Scaled(97, dpi_), bh = Scaled(25, dpi_);
  const int buttonsTop = c.bottom - margin - bh;
  SetWindowPos(Control(kIdBeaconFields), nullptr, margin, margin, c.right - 2 * margin,
               std::max<LONG>(0, buttonsTop - 2 * margin), SWP_NOZORDER);
  // Right-aligned: Show on map, Copy, Close.
  const int ids[] = {kIdBeaconMap, kIdBeaconCopy, kIdBeaconClose};
  for (int i = 0; i < 3; ++i)
    SetWindowPos(Control(ids[i]), nullptr,
                 c.right - margin - (3 - i) * (bw + margin / 2) + margin / 2, buttonsTop, bw, bh,
                 SWP_NOZORDER);
}

LRESULT CALLBACK BeaconFrame::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return FrameProc(hwnd, msg, wp, lp, &BeaconFrame::hwnd_, &BeaconFrame::Handle);
}

LRESULT BeaconFrame::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      font_ = MakeFont({L"Meiryo", L"Meiryo UI", L"Yu Gothic UI", L"IPAPGothic", L"MS UI Gothic"},
                       12, dpi_);
      HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT |
                                      LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                  0, 0, 10, 10, hwnd_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdBeaconFields)),
                                  GetModuleHandleW(nullptr), nullptr);
      SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
      const wchar_t* titles[] = {L"Field", L"Value"};
      for (int c = 0; c < 2; ++c) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = const_cast<wchar_t*>(titles[c]);
        col.cx = 150;
        ListView_InsertColumn(list, c, &col);
      }
      MakeControl(hwnd_, ControlKind::Button, kIdBeaconMap, L"Show on map", font_);
      MakeControl(hwnd_, ControlKind::Button, kIdBeaconCopy, L"Copy", font_);
      MakeControl(hwnd_, ControlKind::Button, kIdBeaconClose, L"Close", font_);
      HWND tips = MakeTooltips(hwnd_);
      AddTooltip(tips, Control(kIdBeaconCopy), L"Copy every field as plain text");
      AddTooltip(tips, Control(kIdBeaconMap), L"Open the position in the desktop's map program");
      Layout();
      return 0;
    }
    case WM_SIZE: Layout(); return 0;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kIdBeaconCopy: OnCopy(); return 0;
        case kIdBeaconMap: OnShowOnMap(); return 0;
        case kIdBeaconClose:
        case IDCANCEL: ShowWindow(hwnd_, SW_HIDE); return 0;
        default: return 0;
      }
    case WM_CLOSE: ShowWindow(hwnd_, SW_HIDE); return 0;
    default: break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace mv::win
