#include "timeline/qt/TimelinePainter.h"

#include <QFontMetrics>
#include <QPainter>

#include "timeline/TimelineColours.h"

namespace mv {
namespace {

QColor Rgb(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// Sample value to a row of the envelope band: full scale fills the band.
int LevelY(const TimelineBand& band, int value) {
  const int mid = (band.Top + band.Bottom) / 2;
  const int half = std::max(1, band.Height() / 2);
  return mid - value * half / 32768;
}

void PaintEnvelope(QPainter& p, const TimelineScene& s) {
  const TimelineBand& band = s.Bands.Envelope;
  if (band.Height() <= 0) return;
  p.fillRect(0, LevelY(band, 0), s.Width, 1, Rgb(kEnvelopeAxisColour));
  const QColor colour = Rgb(kEnvelopeColour);
  for (int x = 0; x < static_cast<int>(s.Envelope.size()); ++x) {
    const EnvelopeColumn& c = s.Envelope[static_cast<size_t>(x)];
    if (c.Empty) continue;
    const int top = std::max(band.Top, LevelY(band, c.Max));
    const int bottom = std::min(band.Bottom - 1, LevelY(band, c.Min));
    p.fillRect(x, top, 1, std::max(1, bottom - top + 1), colour);
  }
}

void PaintBars(QPainter& p, const TimelineScene& s) {
  const TimelineBand& band = s.Bands.Bars;
  for (const TimelineBar& b : s.Bars)
    p.fillRect(b.X0, band.Top, b.X1 - b.X0 + 1, band.Height(), Rgb(b.Colour));
}

void PaintMarkers(QPainter& p, const TimelineScene& s) {
  const TimelineBand& band = s.Bands.Markers;
  const int shortTop = band.Top + band.Height() / 2;
  for (const TimelineMarker& m : s.Markers) {
    if (m.Kind == MarkerKind::Beacon)
      p.fillRect(m.X, band.Top, 1, band.Height(), Rgb(kBeaconMarkerColour));
    else
      p.fillRect(m.X, shortTop, 1, band.Bottom - shortTop, Rgb(kOtherMarkerColour));
  }
}

void PaintSelection(QPainter& p, const TimelineScene& s) {
  QColor shade = Rgb(kSelectionShade);
  shade.setAlpha(48);
  const TimelineBand& bars = s.Bands.Bars;
  for (const TimelineBar& b : s.Selected) {
    const int w = b.X1 - b.X0 + 1;
    p.fillRect(b.X0, s.Bands.Envelope.Top, w, s.Bands.Envelope.Height(), shade);
    // An outline one pixel outside the bar, so a one-column bar stays seen.
    p.setPen(Rgb(kSelectionColour));
    p.setBrush(Qt::NoBrush);
    p.drawRect(b.X0 - 1, bars.Top - 1, w + 1, bars.Height() + 1);
  }
}

// Past the end of a recording cut short: hatched, behind a line where the
// audio stops.
void PaintMissingAudio(QPainter& p, const TimelineScene& s) {
  if (!s.AudioEndX) return;
  const int x = *s.AudioEndX;
  const int bottom = s.Bands.Axis.Height() > 0 ? s.Bands.Axis.Top : s.Height;
  p.fillRect(QRect(x, 0, s.Width - x, bottom), QBrush(Rgb(kMissingAudioColour), Qt::BDiagPattern));
  p.fillRect(x, 0, 1, bottom, Rgb(kMissingAudioColour));
}

void PaintAxis(QPainter& p, const TimelineScene& s, const QFont& font) {
  const TimelineBand& band = s.Bands.Axis;
  if (band.Height() <= 0) return;
  const QColor colour = Rgb(kAxisColour);
  p.fillRect(0, band.Top, s.Width, 1, colour);
  p.setFont(font);
  p.setPen(colour);
  const QFontMetrics fm(font);
  const int labelTop = band.Top + 4;
  for (const TimeTick& t : s.Ticks) {
    p.fillRect(t.X, band.Top, 1, 4, colour);
    if (t.Label.empty()) continue;
    p.drawText(QRect(t.LabelLeft, labelTop, fm.horizontalAdvance(QStringLiteral("00:00:00")) + 2,
                     band.Bottom - labelTop),
               Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(t.Label));
  }
}

}  // namespace

QFont TimelineLabelFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
  font.setPixelSize(10);
  return font;
}

QSize TimelineLabelSize(const QFont& font) {
  const QFontMetrics fm(font);
  return {fm.horizontalAdvance(QStringLiteral("00:00:00")) + 1, fm.height()};
}

void PaintTimeline(QPainter& p, const TimelineScene& s, const QFont& font) {
  p.save();
  p.fillRect(0, 0, s.Width, s.Height, Rgb(kStripBackground));
  PaintEnvelope(p, s);
  PaintMarkers(p, s);
  PaintBars(p, s);
  PaintSelection(p, s);
  PaintMissingAudio(p, s);
  PaintAxis(p, s, font);
  if (s.PositionX) {
    p.setPen(QPen(Rgb(kPositionColour), 1, Qt::DashLine));
    p.drawLine(*s.PositionX, 0, *s.PositionX, s.Height - 1);
  }
  if (s.PlayheadX && *s.PlayheadX >= 0 && *s.PlayheadX < s.Width)
    p.fillRect(*s.PlayheadX, 0, 1, s.Height, Rgb(kPlayheadColour));
  if (s.Focused) {
    p.setPen(QPen(Rgb(kSelectionShade), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, s.Width - 2, s.Height - 2);
  }
  p.restore();
}

}  // namespace mv
