#pragma once
// Makes the child controls both windows use, in the program's font, and
// draws the labels that act on a click (the file name, the count label):
// owner-drawn buttons, so that Tab reaches them and Enter or Space acts.
#include <windows.h>

#include <string>

#include "app/win32/MainLayout.h"

namespace mv::win {

HWND MakeControl(HWND parent, ControlKind kind, int id, const std::wstring& caption, HFONT font);
// WM_DRAWITEM of a click label: its text, and a focus frame while it has
// the focus.
void DrawClickLabel(const DRAWITEMSTRUCT& item);
// Makes a label as wide and high as its text (the Linux labels' adjustSize).
void FitLabel(HWND label);
// Moves a control to a rectangle given at 96 dpi.
void PlaceControl(HWND control, const RECT& rect, int dpi);
// Control `id`'s rectangle in its parent's client coordinates.
RECT ControlRect(HWND parent, int id);
// The tooltips of a window's controls: pairs of control and text.
HWND MakeTooltips(HWND parent);
void AddTooltip(HWND tips, HWND control, const std::wstring& text);

}  // namespace mv::win
