#include "app/qt/RecordFinder.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/TableRows.h"
#include "platform/qt/TextGrid.h"
#include "platform/qt/TextGridModel.h"

namespace mv {

RecordFinder::RecordFinder(const TableRows& rows, TextGrid& grid, QWidget* parent)
    : QWidget(parent), rows_(rows), grid_(grid) {
  FindEdit = new QLineEdit(this);
  FindEdit->setPlaceholderText(QStringLiteral("Find in the list"));
  FindEdit->setToolTip(
      QStringLiteral("Text to find in any column, case ignored (Enter or F3: next, Shift+Enter "
                     "or Shift+F3: previous, Esc: back to the list)"));
  NextButton = new QPushButton(QStringLiteral("Next"), this);
  PreviousButton = new QPushButton(QStringLiteral("Previous"), this);
  NextButton->setAutoDefault(false);
  PreviousButton->setAutoDefault(false);
  ResultLabel = new QLabel(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(FindEdit, 1);
  layout->addWidget(PreviousButton);
  layout->addWidget(NextButton);
  layout->addWidget(ResultLabel, 1);
  FindEdit->installEventFilter(this);
  WireControls();
  hide();
}

void RecordFinder::WireControls() {
  connect(NextButton, &QPushButton::clicked, this, [this] { Find(1); });
  connect(PreviousButton, &QPushButton::clicked, this, [this] { Find(-1); });
}

void RecordFinder::Open() {
  show();
  emit VisibilityChanged();
  FindEdit->setFocus(Qt::ShortcutFocusReason);
  FindEdit->selectAll();
}

void RecordFinder::Close() {
  hide();
  emit VisibilityChanged();
  grid_.setFocus(Qt::OtherFocusReason);
}

int RecordFinder::Find(int dir) {
  const QString text = FindEdit->text();
  const int rows = rows_.RowCount();
  if (text.isEmpty() || rows == 0) {
    ResultLabel->clear();
    return 0;
  }
  // From the row after (or before) the selection, once round the list.
  const int from = grid_.SelectionTop() - 1;
  for (int step = 1; step <= rows; ++step) {
    const int row = ((from + dir * step) % rows + rows) % rows;
    for (const std::string& cell : rows_.RowTexts(row)) {
      if (!TextGridModel::ToDisplay(cell).contains(text, Qt::CaseInsensitive)) continue;
      grid_.SetSelection(row + 1, row + 1);
      ResultLabel->setText(QStringLiteral("Row %1 of %2").arg(row + 1).arg(rows));
      return row + 1;
    }
  }
  ResultLabel->setText(QStringLiteral("\"%1\" is in no row").arg(text));
  return 0;
}

bool RecordFinder::eventFilter(QObject* watched, QEvent* event) {
  // Esc in the text hides the bar; the window's Esc (stop, close) waits.
  if (watched == FindEdit && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  if (watched == FindEdit && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int dir = (key->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_F3: Find(dir); return true;
      case Qt::Key_Escape: Close(); return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace mv
