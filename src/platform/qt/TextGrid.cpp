#include "platform/qt/TextGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <climits>

#include "platform/qt/TextGridModel.h"

namespace mv {
namespace {

constexpr int kDefaultColWidth = 64;

// A classic grid always keeps a row selected: Ctrl+click or Ctrl+Space must
// not empty a single-row selection, and a click past the last row changes
// nothing.
QItemSelectionModel::SelectionFlags KeepingSelection(QItemSelectionModel::SelectionFlags flags,
                                                     const QModelIndex& index, bool rangeSelect) {
  if (!index.isValid()) return QItemSelectionModel::NoUpdate;
  if (!rangeSelect && (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  return flags;
}

void SetupHeaders(QTableView* view, bool showHeader) {
  QHeaderView* vertical = view->verticalHeader();
  vertical->hide();
  vertical->setMinimumSectionSize(1);
  vertical->setSectionResizeMode(QHeaderView::Fixed);

  QHeaderView* horizontal = view->horizontalHeader();
  horizontal->setMinimumSectionSize(1);
  horizontal->setDefaultSectionSize(kDefaultColWidth);
  horizontal->setSectionResizeMode(QHeaderView::Interactive);
  horizontal->setStretchLastSection(false);
  horizontal->setSectionsClickable(false);  // the fixed row selects nothing
  horizontal->setHighlightSections(false);
  horizontal->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontal->setVisible(showHeader);
}

void SetupView(QTableView* view, bool showHeader) {
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab belongs to the window's focus chain: a grid of hundreds of cells
  // would otherwise keep the keyboard to itself.
  view->setTabKeyNavigation(false);
  view->setCornerButtonEnabled(false);
  view->setWordWrap(false);
  view->setTextElideMode(Qt::ElideNone);  // clipped like a classic grid, no ellipsis
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  SetupHeaders(view, showHeader);
}

// Draws column 0 over the grid's own column 0, sharing its model and
// selection, so that the column stays while the others scroll under it.
class FrozenColumnView final : public QTableView {
 public:
  FrozenColumnView(QWidget* parent, const bool& rangeSelect)
      : QTableView(parent), rangeSelect_(rangeSelect) {}

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override {
    return KeepingSelection(QTableView::selectionCommand(index, event), index, rangeSelect_);
  }

 private:
  const bool& rangeSelect_;
};

// A frame in the highlight colour over the grid's edge while it has the
// keyboard; clicks and tooltips go through it to the grid.
class FocusFrame final : public QWidget {
 public:
  explicit FocusFrame(QWidget* grid) : QWidget(grid) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(1, 1, -1, -1));
  }
};

}  // namespace

TextGrid::TextGrid(const TableRows& rows, int fixedRows, int fixedCols, QWidget* parent)
    : QTableView(parent),
      fixedRows_(std::clamp(fixedRows, 0, 1)),
      fixedCols_(std::clamp(fixedCols, 0, 1)),
      model_(new TextGridModel(rows, this)),
      rowHeight_(fontMetrics().height() + 4),
      kept_{fixedRows_, fixedRows_} {
  // The model first: headers set up before it stop taking the grid's font.
  setModel(model_);
  SetupView(this, fixedRows_ == 1);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { emit SelectionChanged(); });
  WatchDoubleClicks(horizontalHeader()->viewport());
  if (fixedCols_ == 1) SetupFrozenColumn();
  SetDefaultRowHeight(rowHeight_);
  Select(kept_, false);
  focusFrame_ = new FocusFrame(this);
}

bool TextGrid::FocusFrameShown() const { return focusFrame_->isVisible(); }

void TextGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  focusFrame_->setGeometry(rect());
  focusFrame_->raise();
  focusFrame_->show();
}

void TextGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  focusFrame_->hide();
}

TextGrid::~TextGrid() {
  // The views must let go of the model before the rows it reads go away.
  delete frozen_;
  frozen_ = nullptr;
  setModel(nullptr);
  delete model_;
}

void TextGrid::SetupFrozenColumn() {
  frozen_ = new FrozenColumnView(this, rangeSelect_);
  frozen_->setModel(model_);
  frozen_->setSelectionModel(selectionModel());
  SetupView(frozen_, fixedRows_ == 1);
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int col = 1; col < ColCount(); ++col) frozen_->setColumnHidden(col, true);
  frozen_->setColumnWidth(0, columnWidth(0));
  viewport()->stackUnder(frozen_);

  // Column 0 may be resized from either header; both keep the same width.
  connect(frozen_->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int logical, int, int size) {
            if (logical == 0) horizontalHeader()->resizeSection(0, size);
          });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int logical, int, int size) {
            if (logical != 0) return;
            frozen_->horizontalHeader()->resizeSection(0, size);
            UpdateFrozenGeometry();
          });
  QScrollBar* mine = verticalScrollBar();
  QScrollBar* theirs = frozen_->verticalScrollBar();
  connect(mine, &QScrollBar::valueChanged, theirs, &QScrollBar::setValue);
  connect(theirs, &QScrollBar::valueChanged, mine, &QScrollBar::setValue);
  connect(theirs, &QScrollBar::rangeChanged, this,
          [this] { frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });

  WatchDoubleClicks(frozen_->viewport());
  WatchDoubleClicks(frozen_->horizontalHeader()->viewport());
  UpdateFrozenGeometry();
  frozen_->show();
}

void TextGrid::UpdateFrozenGeometry() {
  if (!frozen_) return;
  const int header = fixedRows_ == 1 ? rowHeight_ : 0;
  frozen_->setGeometry(frameWidth(), frameWidth(), columnWidth(0), viewport()->height() + header);
}

void TextGrid::WatchDoubleClicks(QWidget* widget) { widget->installEventFilter(this); }

bool TextGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) emit DoubleClicked();
  // Only tooltips are asked of the fixed column's view: other events also
  // arrive while it is being taken down, when it is no view any more.
  if (event->type() == QEvent::ToolTip && frozen_ && watched == frozen_->viewport() &&
      ShowCellToolTip(*frozen_, event))
    return true;
  return QTableView::eventFilter(watched, event);
}

bool TextGrid::viewportEvent(QEvent* event) {
  if (ShowCellToolTip(*this, event)) return true;
  return QTableView::viewportEvent(event);
}

bool TextGrid::ShowCellToolTip(const QTableView& view, QEvent* event) const {
  if (event->type() != QEvent::ToolTip) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = view.indexAt(help->pos());
  const QString text = index.isValid() ? index.data().toString() : QString();
  const QString note = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
  // The delegate leaves a margin on either side of the text and the grid
  // line takes the cell's last pixel.
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  const QRect cell = view.visualRect(index);
  const bool clipped =
      !text.isEmpty() && fontMetrics().horizontalAdvance(text) + margin > cell.width();
  // A cell's note follows its whole text, so that the note is read against
  // what the cell says.
  const QString tip = clipped && !note.isEmpty() ? text + QLatin1Char('\n') + note
                      : clipped                  ? text
                                                 : note;
  if (!tip.isEmpty())
    QToolTip::showText(help->globalPos(), tip, view.viewport(), cell);
  else
    QToolTip::hideText();
  return true;
}

void TextGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  emit DoubleClicked();
}

void TextGrid::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers plain = event->modifiers() & ~Qt::KeypadModifier;
  if (plain == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                                  event->key() == Qt::Key_Space)) {
    emit KeyActivated(event->key() == Qt::Key_Space ? Qt::Key_Space : Qt::Key_Return);
    event->accept();
    return;
  }
  // Whole rows are selected, so Left and Right scroll the columns instead of
  // moving an invisible current cell.
  if (event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
    horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left
                                             ? QAbstractSlider::SliderSingleStepSub
                                             : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

QModelIndex TextGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  // Home and End go to the first and last row: the column means nothing
  // when whole rows are selected.
  if (cursorAction == MoveHome || cursorAction == MoveEnd) modifiers |= Qt::ControlModifier;
  return QTableView::moveCursor(cursorAction, modifiers);
}

void TextGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  if (focusFrame_) focusFrame_->setGeometry(rect());
  UpdateFrozenGeometry();
}

void TextGrid::updateGeometries() {
  QTableView::updateGeometries();
  UpdateFrozenGeometry();
}

void TextGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Bringing a row into view never scrolls sideways: with whole-row
  // selection the current column means nothing to the user.
  const int x = horizontalScrollBar()->value();
  QTableView::scrollTo(index, hint);
  horizontalScrollBar()->setValue(x);
}

QItemSelectionModel::SelectionFlags TextGrid::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
  return KeepingSelection(QTableView::selectionCommand(index, event), index, rangeSelect_);
}

void TextGrid::SetColWidth(int col, int px) {
  if (col < 0 || col >= ColCount()) return;
  horizontalHeader()->resizeSection(col, std::max(px, 0));
}

void TextGrid::FitColWidth(int col, const QString& sample) {
  if (col < 0 || col >= ColCount()) return;
  const int title = fixedRows_ == 1 ? horizontalHeader()->sectionSizeHint(col) : 0;
  SetColWidth(col, std::max(TextWidth(sample), title));
}

int TextGrid::ColWidth(int col) const { return columnWidth(col); }

int TextGrid::ColCount() const { return model_->columnCount(); }

QString TextGrid::Text(int col, int row) const {
  if (row < fixedRows_) return model_->headerData(col, Qt::Horizontal).toString();
  return model_->index(row - fixedRows_, col).data().toString();
}

int TextGrid::RowCount() const { return model_->rowCount() + fixedRows_; }

void TextGrid::SetDefaultRowHeight(int px) {
  rowHeight_ = std::max(px, 1);
  for (QTableView* view : {static_cast<QTableView*>(this), frozen_}) {
    if (!view) continue;
    view->verticalHeader()->setDefaultSectionSize(rowHeight_);
    if (fixedRows_ == 1) view->horizontalHeader()->setFixedHeight(rowHeight_);
  }
  UpdateFrozenGeometry();
}

int TextGrid::TextWidth(const QString& text) const { return fontMetrics().horizontalAdvance(text); }

int TextGrid::TextHeight(const QString& /*text*/) const {
  // One line in this font, whatever its characters: ascent plus descent.
  return fontMetrics().height();
}

QRect TextGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0) return {};
  const int header = fixedRows_ == 1 ? rowHeight_ : 0;
  const int x =
      col < fixedCols_ ? horizontalHeader()->sectionPosition(col) : columnViewportPosition(col);
  if (row < fixedRows_) return {x, 0, columnWidth(col), header};
  const int modelRow = row - fixedRows_;
  const int y = header + modelRow * rowHeight_ - verticalHeader()->offset();
  return {x, y, columnWidth(col), rowHeight_};
}

void TextGrid::SetRangeSelect(bool range) {
  rangeSelect_ = range;
  const SelectionMode mode = range ? ContiguousSelection : SingleSelection;
  setSelectionMode(mode);
  if (frozen_) frozen_->setSelectionMode(mode);
  if (!range) {
    const Range current = CurrentRange();
    Select({current.top, current.top}, false);
  }
}

TextGrid::Range TextGrid::CurrentRange() const {
  if (model_->rowCount() == 0) return kept_;
  int top = INT_MAX;
  int bottom = -1;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    top = std::min(top, range.top());
    bottom = std::max(bottom, range.bottom());
  }
  if (bottom < 0) {
    const QModelIndex current = currentIndex();
    top = bottom = current.isValid() ? current.row() : 0;
  }
  return {top + fixedRows_, bottom + fixedRows_};
}

TextGrid::Range TextGrid::Clamped(Range range) const {
  const int rows = model_->rowCount();
  if (rows == 0) return {fixedRows_, fixedRows_};
  const int first = fixedRows_;
  const int last = fixedRows_ + rows - 1;
  if (range.bottom < range.top) std::swap(range.top, range.bottom);
  range.top = std::clamp(range.top, first, last);
  range.bottom = rangeSelect_ ? std::clamp(range.bottom, range.top, last) : range.top;
  return range;
}

int TextGrid::SelectionTop() const { return CurrentRange().top; }

int TextGrid::SelectionBottom() const { return CurrentRange().bottom; }

void TextGrid::SetSelection(int top, int bottom) { Select({top, bottom}, true); }

void TextGrid::Select(Range range, bool scroll) {
  kept_ = Clamped(range);
  if (model_->rowCount() == 0) {
    // No current cell either: an empty grid draws no row.
    selectionModel()->clear();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    return;
  }
  const int top = kept_.top - fixedRows_;
  const int bottom = kept_.bottom - fixedRows_;
  const int col = std::max(currentIndex().column(), 0);
  // The top row becomes the current row, the anchor of a later Shift+click.
  selectionModel()->setCurrentIndex(model_->index(top, col), QItemSelectionModel::NoUpdate);
  selectionModel()->select(
      QItemSelection(model_->index(top, 0), model_->index(bottom, ColCount() - 1)),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (scroll) scrollTo(model_->index(top, col));
}

void TextGrid::ResetKeepingSelection() {
  const Range keep = CurrentRange();
  model_->Reset();
  // The scroll range now, not at the next layout: a grid scrolled far down
  // over rows that are gone would show blank rows under the count of the
  // rows it holds until then.
  updateGeometries();
  Select(keep, false);
}

void TextGrid::BeginUpdate() { ++updateDepth_; }

void TextGrid::EndUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) ResetKeepingSelection();
}

void TextGrid::Refresh() {
  if (updateDepth_ == 0) ResetKeepingSelection();
}

}  // namespace mv
