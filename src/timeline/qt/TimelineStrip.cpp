#include "timeline/qt/TimelineStrip.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "timeline/qt/TimelinePainter.h"

namespace mv {
namespace {

constexpr double kZoomPerNotch = 1.25;  // one wheel notch (120 units)
constexpr double kPanPerNotch = 60;     // columns
constexpr double kDragThreshold = 3;    // columns before a press becomes a drag
constexpr double kZoomPerKey = 2.0;     // + and -
constexpr int kScrollBarHeight = 10;

}  // namespace

TimelineStrip::TimelineStrip(QWidget* parent) : QWidget(parent), labelFont_(TimelineLabelFont()) {
  setMouseTracking(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A click gives it the keyboard; Tab passes it by (the window has a key
  // for it), so that the grid and the filters stay next to each other.
  setFocusPolicy(Qt::ClickFocus);
  // Over the axis labels, only while zoomed: where the view lies in the
  // whole recording, and a handle to move it.
  scrollBar_ = new QScrollBar(Qt::Horizontal, this);
  scrollBar_->setFocusPolicy(Qt::NoFocus);
  scrollBar_->hide();
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (view_.Empty() || !view_.Zoomed()) return;
    const double dx = (view_.First() - value) / view_.SamplesPerPixel();
    if (dx != 0) SetView(view_.Panned(dx));
  });
}

void TimelineStrip::UpdateScrollBar() {
  const bool zoomed = view_.Zoomed();
  scrollBar_->setVisible(zoomed);
  if (!zoomed) return;
  scrollBar_->setGeometry(0, height() - kScrollBarHeight, width(), kScrollBarHeight);
  const QSignalBlocker quiet(scrollBar_);
  const auto span = static_cast<int>(std::min<double>(view_.Span(), INT32_MAX / 2));
  scrollBar_->setRange(0, static_cast<int>(std::min<int64_t>(
                              std::max<int64_t>(0, view_.TotalSamples() - span), INT32_MAX / 2)));
  scrollBar_->setPageStep(std::max(1, span));
  scrollBar_->setSingleStep(std::max(1, span / 10));
  scrollBar_->setValue(static_cast<int>(view_.First()));
}

void TimelineStrip::SetPosition(std::optional<int64_t> sample) {
  if (sample == position_) return;
  position_ = sample;
  update();
}

int TimelineStrip::BeaconAt(int x) const {
  if (view_.Empty() || !source_.Envelope) return -1;
  const int64_t dataStart = source_.Envelope->DataStart();
  int best = -1;
  int bestDistance = 3;
  for (size_t i = 0; i < source_.Records.size(); ++i) {
    const TRawInfo& r = source_.Records[i];
    if (r.DataType != kHuzuiTypeD4) continue;
    const int distance = std::abs(view_.ColumnOf((r.Position - dataStart) / 2) - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void TimelineStrip::keyPressEvent(QKeyEvent* event) {
  const double middle = position_ && !view_.Empty() && view_.ColumnOf(*position_) >= 0 &&
                                view_.ColumnOf(*position_) < width()
                            ? view_.XOf(static_cast<double>(*position_))
                            : width() / 2.0;
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: SetView(view_.ZoomedAt(middle, kZoomPerKey)); break;
    case Qt::Key_Minus: SetView(view_.ZoomedAt(middle, 1 / kZoomPerKey)); break;
    case Qt::Key_0: SetView(view_.Fitted()); break;
    case Qt::Key_Home: SetView(view_.Showing(0, 1)); break;
    case Qt::Key_End: SetView(view_.Showing(view_.TotalSamples() - 1, view_.TotalSamples())); break;
    default: emit StripKey(event->key(), event->modifiers()); break;
  }
  event->accept();
}

void TimelineStrip::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TimelineStrip::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void TimelineStrip::SetRecording(const TimelineSource& source) {
  source_ = source;
  shown_.assign(source.Shown.begin(), source.Shown.end());
  source_.Shown = shown_;
  selected_.clear();
  playhead_.reset();
  position_.reset();
  view_ = FittedView(source_, width());
  UpdateScrollBar();
  Invalidate();
}

void TimelineStrip::SetShownLogs(std::vector<int> shown) {
  shown_ = std::move(shown);
  source_.Shown = shown_;
  Invalidate();
}

void TimelineStrip::SetSelectedLogs(std::vector<int> logs) {
  if (logs == selected_) return;
  selected_ = std::move(logs);
  update();
}

void TimelineStrip::SetPlayhead(std::optional<int64_t> sample) {
  if (sample == playhead_) return;
  const std::optional<int> before = PlayheadColumn();
  playhead_ = sample;
  const std::optional<int> after = PlayheadColumn();
  // Only the two columns change: a playhead moving during a long sound
  // repaints two pixels wide, not the strip.
  if (before != after) {
    if (before) update(*before, 0, 1, height());
    if (after) update(*after, 0, 1, height());
  }
}

void TimelineStrip::SetView(const TimelineView& view) {
  view_ = view;
  UpdateScrollBar();
  Invalidate();
}

void TimelineStrip::Invalidate() {
  sceneValid_ = false;
  update();
}

const TimelineScene& TimelineStrip::Scene() {
  if (!sceneValid_) {
    const QSize label = TimelineLabelSize(labelFont_);
    // Zoomed, the scroll bar takes the bottom: the axis and its labels
    // stand above it instead of under it.
    const int room = view_.Zoomed() ? height() - kScrollBarHeight : height();
    scene_ = LayoutScene(view_, source_, room, label.width(), label.height());
    sceneValid_ = true;
  }
  scene_.Selected = SelectedBars(scene_.Bars, selected_);
  scene_.PlayheadX = PlayheadColumn();
  scene_.PositionX.reset();
  if (position_ && !view_.Empty()) {
    const int x = view_.ColumnOf(*position_);
    if (x >= 0 && x < view_.Width()) scene_.PositionX = x;
  }
  scene_.Focused = hasFocus();
  return scene_;
}

std::optional<int> TimelineStrip::PlayheadColumn() const {
  if (!playhead_ || view_.Empty()) return std::nullopt;
  const int x = view_.ColumnOf(*playhead_);
  if (x < 0 || x >= view_.Width()) return std::nullopt;
  return x;
}

int TimelineStrip::LogAt(int x) { return HitTestBar(Scene().Bars, x); }

void TimelineStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTimeline(painter, Scene(), labelFont_);
}

void TimelineStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  view_ = view_.Empty() && source_.Envelope ? FittedView(source_, width()) : view_.Resized(width());
  UpdateScrollBar();
  sceneValid_ = false;
}

void TimelineStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressX_ = event->position().x();
  lastDragX_ = *pressX_;
  dragging_ = false;
}

void TimelineStrip::mouseMoveEvent(QMouseEvent* event) {
  if (!pressX_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  const double x = event->position().x();
  if (!dragging_ && view_.Zoomed() && std::abs(x - *pressX_) >= kDragThreshold) dragging_ = true;
  if (dragging_) {
    SetView(view_.Panned(x - lastDragX_));
    lastDragX_ = x;
  }
}

void TimelineStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressX_) return QWidget::mouseReleaseEvent(event);
  const bool click = !dragging_;
  pressX_.reset();
  dragging_ = false;
  if (!click) return;
  const int x = static_cast<int>(std::floor(event->position().x()));
  const int log = LogAt(x);
  if (log >= 0)
    emit BarClicked(log);
  else if (!view_.Empty())
    emit PositionClicked(std::clamp<int64_t>(static_cast<int64_t>(view_.SampleAt(x)), 0,
                                             std::max<int64_t>(0, view_.TotalSamples() - 1)));
}

void TimelineStrip::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  const int x = static_cast<int>(std::floor(event->position().x()));
  const int log = LogAt(x);
  const int beacon = BeaconAt(x);
  // A beacon's tick lies in its own band above the bars.
  if (beacon >= 0 && event->position().y() < Scene().Bands.Bars.Top)
    emit BeaconDoubleClicked(beacon);
  else if (log >= 0)
    emit BarDoubleClicked(log);
  else
    SetView(view_.Fitted());
}

void TimelineStrip::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  const int notches = delta.y() != 0 ? delta.y() : delta.x();
  if (notches == 0 || view_.Empty()) return QWidget::wheelEvent(event);
  const double steps = notches / 120.0;
  if (event->modifiers() & Qt::ControlModifier)
    SetView(view_.ZoomedAt(event->position().x(), std::pow(kZoomPerNotch, steps)));
  else if (view_.Zoomed())
    SetView(view_.Panned(steps * kPanPerNotch));
  else
    return QWidget::wheelEvent(event);
  event->accept();
}

bool TimelineStrip::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int log = LogAt(help->pos().x());
    if (log >= 0 && logText_) {
      QToolTip::showText(help->globalPos(), logText_(log), this);
      return true;
    }
    // Beside the bars: what the strip does (its own tooltip).
  }
  return QWidget::event(event);
}

}  // namespace mv
