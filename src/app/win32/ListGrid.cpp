/*
 * Presents TableRows in a virtual report list view. Create builds the list with one column per
 * title. The list never stores rows: it asks for each painted cell, and the request goes from
 * FillDisplayInfo to Text to RowTexts, which converts one row at a time and caches it. Refresh
 * reloads the row count, drops the cache and restores the selection. The public methods number
 * rows from 1, while the list's own indices start at 0.
 */
#include "app/win32/ListGrid.h"

#include <algorithm>

#include "app/win32/WinText.h"
#include "view/CellText.h"

namespace mv::win {

HWND ListGrid::Create(HWND parent, int id, HFONT font) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDATA |
                LVS_SHOWSELALWAYS;
  // A single-row grid gets LVS_SINGLESEL. LVS_OWNERDATA makes the list hold only a count, which
  // Refresh sets.
  if (!rangeSelect_) style |= LVS_SINGLESEL;
  list_ = CreateWindowExW(0, WC_LISTVIEWW, L"", style, 0, 0, 10, 10, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), nullptr);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Whole rows are selected; a cell too narrow for its text shows it whole
  // as a tip.
  ListView_SetExtendedListViewStyle(
      list_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
  // Each column starts 80 pixels wide until FitColumns measures it.
  for (int c = 0; c < rows_.ColumnCount(); ++c) {
    std::wstring title = WideFromLatin1(rows_.Title(c));
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.pszText = title.data();
    col.cx = 80;
    col.iSubItem = c;
    ListView_InsertColumn(list_, c, &col);
  }
  return list_;
}

// The old selection is read before the count changes. For example, rows 5–7 with the count now 6
// give 5–6. No selection (top 0) gives row 1. A count of 0 leaves nothing selected.
void ListGrid::Refresh() {
  const int top = SelectionTop();
  const int bottom = SelectionBottom();
  cachedIndex_ = -1;
  const int count = rows_.RowCount();
  ListView_SetItemCountEx(list_, count, 0);
  InvalidateRect(list_, nullptr, TRUE);
  if (count == 0) return;
  const int keepTop = std::clamp(top, 1, count);
  SetSelection(keepTop, std::clamp(std::max(bottom, keepTop), keepTop, count));
}

// samples must hold one entry per column. Only the title gets the margin added.
void ListGrid::FitColumns(const char* const* samples, int rowHeightPercent, int extraPixels) {
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
  // The list's own text margins: a column as wide as its text.
  constexpr int kCellMargin = 12;
  for (int c = 0; c < rows_.ColumnCount(); ++c) {
    const int sample = TextSize(font, WideFromLatin1(samples[c])).cx;
    const int title = TextSize(font, WideFromLatin1(rows_.Title(c))).cx + kCellMargin;
    ListView_SetColumnWidth(list_, c, std::max(sample, title));
  }
  // Text 16 pixels high at 150 percent plus 0 gives rows 24 pixels high.
  const int height =
      TextSize(font, WideFromLatin1(kRowHeightSample)).cy * rowHeightPercent / 100 + extraPixels;
  if (rowHeight_) ImageList_Destroy(rowHeight_);
  // A list's rows are at least as tall as its small images, so a 1-pixel-wide image sets the row
  // height.
  rowHeight_ = ImageList_Create(1, height, ILC_COLOR, 1, 0);
  ListView_SetImageList(list_, rowHeight_, LVSIL_SMALL);
}

int ListGrid::ColumnWidth(int col) const { return ListView_GetColumnWidth(list_, col); }

// Returns the 1-based row of the first selected item, or 0 when none is selected.
int ListGrid::SelectionTop() const {
  const int first = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
  return first < 0 ? 0 : first + 1;
}

// Returns the last selected row even if the selection has gaps, or 0 when none is selected.
int ListGrid::SelectionBottom() const {
  int last = -1;
  for (int i = ListView_GetNextItem(list_, -1, LVNI_SELECTED); i >= 0;
       i = ListView_GetNextItem(list_, i, LVNI_SELECTED))
    last = i;
  return last + 1;
}

void ListGrid::SetSelection(int top, int bottom) {
  // An index of -1 clears selection and focus on every item. A top below 1 leaves nothing
  // selected.
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (top < 1) return;
  for (int row = top; row <= bottom; ++row)
    ListView_SetItemState(list_, row - 1, LVIS_SELECTED, LVIS_SELECTED);
  // Focus and the selection mark go to top, so Shift-extending starts there. A bottom below top
  // still focuses top but selects nothing.
  ListView_SetItemState(list_, top - 1, LVIS_FOCUSED, LVIS_FOCUSED);
  ListView_SetSelectionMark(list_, top - 1);
  ListView_EnsureVisible(list_, top - 1, FALSE);
}

// The returned reference stays valid only until a different row is asked for.
const std::vector<std::wstring>& ListGrid::RowTexts(int index) const {
  if (index != cachedIndex_) {
    cached_.clear();
    for (const std::string& cell : rows_.RowTexts(index)) cached_.push_back(WideFromLatin1(cell));
    cachedIndex_ = index;
  }
  return cached_;
}

std::wstring ListGrid::Text(int col, int row) const {
  // Out-of-range cells give an empty string.
  if (row < 1 || row > rows_.RowCount() || col < 0 || col >= rows_.ColumnCount()) return {};
  return RowTexts(row - 1)[static_cast<size_t>(col)];
}

void ListGrid::FillDisplayInfo(NMLVDISPINFOW& info) const {
  // The text is cut to fit the buffer and always terminated. For example, a buffer of 5 and the
  // text "ABCDEFG" give "ABCD".
  if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0) return;
  const std::wstring text = Text(info.item.iSubItem, info.item.iItem + 1);
  const size_t n = std::min(text.size(), static_cast<size_t>(info.item.cchTextMax - 1));
  text.copy(info.item.pszText, n);
  info.item.pszText[n] = L'\0';
}

}  // namespace mv::win
