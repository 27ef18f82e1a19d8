#pragma once
// The record window's find bar (Ctrl+F): a text, Next and Previous. The
// search runs over the texts of every column of the list, ignoring case,
// from the selected row on, and wraps around the end; the row found is
// selected and brought into view.
//
// Keys in the bar: Enter or F3 finds the next row, Shift+Enter or
// Shift+F3 the previous one, Esc hides the bar and gives the keyboard back
// to the list.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mv {

class TableRows;
class TextGrid;

class RecordFinder : public QWidget {
  Q_OBJECT
 public:
  RecordFinder(const TableRows& rows, TextGrid& grid, QWidget* parent);

  QLineEdit* FindEdit = nullptr;
  QPushButton* NextButton = nullptr;
  QPushButton* PreviousButton = nullptr;
  QLabel* ResultLabel = nullptr;

  // Shows the bar with the keyboard in its text, the text selected.
  void Open();
  // Hides it; the list gets the keyboard.
  void Close();
  // The next (dir 1) or previous (-1) row holding the text; the row (from
  // 1) selected, or 0 when none does (the label says so).
  int Find(int dir);

  static constexpr int kHeight = 30;

 signals:
  // Shown or hidden: the window lays out the list again.
  void VisibilityChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WireControls();

  const TableRows& rows_;
  TextGrid& grid_;
};

}  // namespace mv
