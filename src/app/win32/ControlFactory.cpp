/*
 * Makes the child controls of a window, each at a placeholder size and in the given font, and
 * leaves placing them to PlaceControl. MakeControl picks a window class and style from the control
 * kind. Owner-drawn click labels are painted by DrawClickLabel when the parent gets WM_DRAWITEM.
 * FitLabel reads back the font that MakeControl set, so it must run after creation. The remaining
 * functions read a control's rectangle in its parent's coordinates and attach tooltips to
 * controls.
 */
#include "app/win32/ControlFactory.h"

#include <commctrl.h>

#include "app/win32/WinText.h"

namespace mv::win {

// Every kind starts as a visible BUTTON child, and the switch changes the class and adds styles.
// Grid and Timeline return nullptr before any window exists.
HWND MakeControl(HWND parent, ControlKind kind, int id, const std::wstring& caption, HFONT font) {
  const wchar_t* cls = L"BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  switch (kind) {
    case ControlKind::Label:
      cls = L"STATIC";
      style |= SS_LEFT | SS_NOPREFIX;
      break;
    case ControlKind::ClickLabel: style |= WS_TABSTOP | BS_OWNERDRAW; break;
    case ControlKind::Edit:
      cls = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Button: style |= WS_TABSTOP | BS_PUSHBUTTON; break;
    case ControlKind::CheckBox: style |= WS_TABSTOP | BS_AUTOCHECKBOX; break;
    case ControlKind::Group: style |= BS_GROUPBOX; break;
    case ControlKind::Progress: cls = PROGRESS_CLASSW; break;
    case ControlKind::Swatch: cls = L"STATIC"; break;
    case ControlKind::Grid:
    case ControlKind::Timeline: return nullptr;  // made by their own classes
  }
  // The 10×10 size at 0,0 lasts only until layout. The id goes in the HMENU slot, where a child
  // window keeps its id, so GetDlgItem finds the control later.
  HWND w = CreateWindowExW(exStyle, cls, caption.c_str(), style, 0, 0, 10, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  // FitLabel measures with the font it reads back through WM_GETFONT, so the font must be set
  // here.
  SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return w;
}

// An owner-drawn button paints nothing of its own, so the background is filled before the text is
// drawn; with DT_NOPREFIX an '&' shows as typed.
void DrawClickLabel(const DRAWITEMSTRUCT& item) {
  const std::wstring text = WindowText(item.hwndItem);
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
  RECT r = item.rcItem;
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &r,
            DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

// The label keeps its position and takes the text's height and the text's width plus 2 pixels; the
// erase repaint clears any wider old text.
void FitLabel(HWND label) {
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  const SIZE size = TextSize(font, WindowText(label));
  SetWindowPos(label, nullptr, 0, 0, size.cx + 2, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  InvalidateRect(label, nullptr, TRUE);
}

// The width and height are scaled from the rectangle's extent, not from its right and bottom
// edges.
void PlaceControl(HWND control, const RECT& r, int dpi) {
  SetWindowPos(control, nullptr, Scaled(r.left, dpi), Scaled(r.top, dpi),
               Scaled(r.right - r.left, dpi), Scaled(r.bottom - r.top, dpi),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ControlRect(HWND parent, int id) {
  RECT r{};
  HWND w = GetDlgItem(parent, id);
  GetWindowRect(w, &r);
  // The RECT is read as two POINTs, left-top and right-bottom, and both are mapped from screen to
  // parent client coordinates.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

HWND MakeTooltips(HWND parent) {
  HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  // TTS_ALWAYSTIP shows tips even while the window is inactive. A maximum width of 480 makes
  // longer tips wrap onto several lines.
  SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, 480);
  return tips;
}

void AddTooltip(HWND tips, HWND control, const std::wstring& text) {
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  // With TTF_IDISHWND the tool is the whole control, named by its handle. With TTF_SUBCLASS the
  // tooltip watches the control's mouse messages itself.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = GetParent(control);
  info.uId = reinterpret_cast<UINT_PTR>(control);
  info.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace mv::win
