#pragma once
// A classic string grid on Qt's model/view over rows of texts that someone
// else owns (the open recording's session); the view asks only for the rows
// it paints.
//
// Rows and columns are numbered as the windows number them: with one fixed
// row, row 0 is the header (the rows' titles, drawn as the horizontal
// header, never scrolled away, never selected) and data rows are 1 onward. With one fixed column,
// column 0 stays at the left edge while the other columns scroll sideways
// under it.
//
// Keyboard: Tab leaves the grid for the next control (never cell by cell);
// Up, Down, PageUp, PageDown, Home and End move the selected row; Enter,
// Return and Space are reported as KeyActivated for the window to act on.
//
// A cell whose text does not fit its column shows the whole text as a
// tooltip.
//
// Whole rows are selected. In single-row mode the selection is always one
// row; in range mode a drag, Shift+click or Shift+arrow selects a run of
// rows. Like a classic grid there is always a selected row while there are
// data rows: row 1 at first, kept (or clamped to the last row) across
// refreshes.
//
// The rows may change at any time; the view reads a row only when it
// paints it, so nothing is copied. The view learns of the changes, the row
// count included, at Refresh(), or at the outermost EndUpdate() when they
// are made inside BeginUpdate()/EndUpdate(): one model reset either way.
#include <QRect>
#include <QTableView>

#include "platform/TableRows.h"

namespace mv {

class TextGridModel;

class TextGrid : public QTableView {
  Q_OBJECT

 public:
  // Shows `rows`, which must outlive the grid; fixedRows and fixedCols are
  // each 0 or 1 (without a fixed row the titles are not shown).
  TextGrid(const TableRows& rows, int fixedRows, int fixedCols, QWidget* parent = nullptr);
  ~TextGrid() override;

  TextGridModel* Model() const { return model_; }

  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }
  int ColCount() const;
  // Rows as of the last refresh, the fixed row included.
  int RowCount() const;

  void SetColWidth(int col, int px);
  // The width of `sample` in the grid's font, but never narrower than the
  // column's title needs in the header.
  void FitColWidth(int col, const QString& sample);
  int ColWidth(int col) const;
  // Height of every row, the fixed header row included.
  void SetDefaultRowHeight(int px);
  int DefaultRowHeight() const { return rowHeight_; }

  // The text shown in cell (col, row): row 0 is the titles' row when the
  // grid has a fixed row.
  QString Text(int col, int row) const;

  // Text measures in the grid's font.
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;

  // Rectangle of a cell in the grid's client coordinates: the origin is the
  // top left corner inside the grid's frame, where the fixed row and column
  // begin. A column's left edge is the sum of the widths of the columns
  // before it (the grid lines are drawn inside each cell, on its right and
  // bottom pixel, and add nothing), less the sideways scroll for a column
  // that scrolls; a data row's top is below the header row, less the
  // vertical scroll. The rectangle is given also for a cell scrolled out of
  // sight.
  QRect CellRect(int col, int row) const;

  void SetRangeSelect(bool range);
  bool RangeSelect() const { return rangeSelect_; }
  // Selected rows in grid rows (data rows start at FixedRows()). Without
  // data rows both give the row that will be selected once there are some.
  int SelectionTop() const;
  int SelectionBottom() const;
  // Selects rows top..bottom (only top in single-row mode), clamped to the
  // data rows, and scrolls top into view.
  void SetSelection(int top, int bottom);

  // Bulk updates nest; the outermost EndUpdate() does one model reset.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }
  // One model reset now (deferred to EndUpdate() inside a bulk update).
  void Refresh();

  // The view that draws the fixed column, or nullptr without one.
  QTableView* FrozenView() const { return frozen_; }
  // Whether the frame that shows the grid has the keyboard is drawn: the
  // selected row looks the same with and without the focus.
  bool FocusFrameShown() const;

 signals:
  // A double click anywhere on the grid, header included; the selection
  // was set by the click before it.
  void DoubleClicked();
  void SelectionChanged();
  // Enter, Return (key Qt::Key_Return for both) or Space pressed in the grid.
  void KeyActivated(int key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event = nullptr) const override;
  void updateGeometries() override;

 private:
  struct Range {
    int top;
    int bottom;
  };
  Range CurrentRange() const;
  Range Clamped(Range range) const;
  void Select(Range range, bool scroll);
  void ResetKeepingSelection();
  void SetupFrozenColumn();
  void UpdateFrozenGeometry();
  void WatchDoubleClicks(QWidget* widget);
  bool ShowCellToolTip(const QTableView& view, QEvent* event) const;

  int fixedRows_;
  int fixedCols_;
  TextGridModel* model_;
  QTableView* frozen_ = nullptr;
  QWidget* focusFrame_ = nullptr;
  int rowHeight_;
  bool rangeSelect_ = false;
  int updateDepth_ = 0;
  Range kept_;  // the selection to restore when rows come back
};

}  // namespace mv
