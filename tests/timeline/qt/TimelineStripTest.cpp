// The strip on its own, offscreen: the pointer's zoom, pan and fit, and
// what clicks report.
#include "timeline/qt/TimelineStrip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <vector>

using namespace mv;

namespace {

constexpr int64_t kSamples = 600 * kTimelineSampleRate;  // ten minutes

struct Strip {
  SampleEnvelope envelope;
  std::vector<TLogInfo> logs;
  std::vector<int> shown;
  TimelineStrip strip;

  Strip() {
    envelope.Reset(44);
    const std::vector<uint8_t> zeros(static_cast<size_t>(2 * kSamples), 0);
    envelope.Add(zeros.data(), static_cast<int64_t>(zeros.size()));
    envelope.Finish();
    // Two logs: 60..120 s and 300..301 s.
    for (const auto& [from, to] : {std::pair{60, 120}, std::pair{300, 301}}) {
      TLogInfo l;
      l.StartPos = 44 + 2 * from * kTimelineSampleRate;
      l.EndPos = 44 + 2 * to * kTimelineSampleRate;
      l.RxMode = 1;
      logs.push_back(l);
      shown.push_back(static_cast<int>(logs.size()) - 1);
    }
    strip.resize(600, 70);
    strip.SetRecording({&envelope, logs, shown, {}});
    strip.show();
    QApplication::processEvents();
  }

  void Wheel(int x, int delta, Qt::KeyboardModifiers mods) {
    const QPointF pos(x, 30);
    QWheelEvent e(pos, strip.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &e);
  }
};

}  // namespace

TEST(TimelineStrip, ClicksReportTheLogUnderThePointer) {
  Strip s;
  QSignalSpy clicked(&s.strip, &TimelineStrip::BarClicked);
  QSignalSpy doubled(&s.strip, &TimelineStrip::BarDoubleClicked);
  // One second a column: log 0 covers columns 60..119, log 1 column 300.
  QTest::mouseClick(&s.strip, Qt::LeftButton, {}, QPoint(90, 12));
  QTest::mouseClick(&s.strip, Qt::LeftButton, {}, QPoint(300, 40));
  QTest::mouseClick(&s.strip, Qt::LeftButton, {}, QPoint(200, 12));  // nothing there
  ASSERT_EQ(clicked.count(), 2);
  EXPECT_EQ(clicked[0][0].toInt(), 0);
  EXPECT_EQ(clicked[1][0].toInt(), 1);
  QTest::mouseDClick(&s.strip, Qt::LeftButton, {}, QPoint(119, 12));
  ASSERT_EQ(doubled.count(), 1);
  EXPECT_EQ(doubled[0][0].toInt(), 0);
}

TEST(TimelineStrip, CtrlWheelZoomsAroundThePointerAndWheelOrDragPans) {
  Strip s;
  s.Wheel(200, 120, Qt::NoModifier);  // not zoomed: nothing to move
  EXPECT_FALSE(s.strip.View().Zoomed());

  const int axisBottom = s.strip.Scene().Bands.Axis.Bottom;
  const double under = s.strip.View().SampleAt(150);
  s.Wheel(150, 3 * 120, Qt::ControlModifier);
  ASSERT_TRUE(s.strip.View().Zoomed());
  EXPECT_NEAR(s.strip.View().SampleAt(150), under, 1.0);
  // Zoomed, the scroll bar takes the bottom: the time labels stand above
  // it (they were drawn under it).
  const QScrollBar* bar = s.strip.findChild<QScrollBar*>();
  ASSERT_TRUE(bar && bar->isVisible());
  EXPECT_LE(s.strip.Scene().Bands.Axis.Bottom, bar->geometry().top());
  EXPECT_LT(s.strip.Scene().Bands.Axis.Bottom, axisBottom);
  for (const TimeTick& t : s.strip.Scene().Ticks) EXPECT_GE(t.LabelLeft, kTickLabelInset);

  const double first = s.strip.View().First();
  s.Wheel(150, -120, Qt::NoModifier);  // one notch later
  EXPECT_GT(s.strip.View().First(), first);

  // A drag moves the picture with the pointer, and is no click.
  QSignalSpy clicked(&s.strip, &TimelineStrip::BarClicked);
  const double at = s.strip.View().SampleAt(100);
  QTest::mousePress(&s.strip, Qt::LeftButton, {}, QPoint(100, 40));
  QTest::mouseMove(&s.strip, QPoint(130, 40));
  QTest::mouseMove(&s.strip, QPoint(160, 40));
  QTest::mouseRelease(&s.strip, Qt::LeftButton, {}, QPoint(160, 40));
  EXPECT_NEAR(s.strip.View().SampleAt(160), at, 1.0);
  EXPECT_EQ(clicked.count(), 0);

  // A double click beside the bars shows the whole recording again.
  int empty = 0;
  while (empty < 600 && s.strip.LogAt(empty) != -1) ++empty;
  ASSERT_LT(empty, 600);
  QTest::mouseDClick(&s.strip, Qt::LeftButton, {}, QPoint(empty, 40));
  EXPECT_FALSE(s.strip.View().Zoomed());
}

TEST(TimelineStrip, FilteredLogsLoseTheirBarsAndSelectionIsOutlined) {
  Strip s;
  EXPECT_EQ(s.strip.Scene().Bars.size(), 2u);
  s.strip.SetShownLogs({1});
  ASSERT_EQ(s.strip.Scene().Bars.size(), 1u);
  EXPECT_EQ(s.strip.LogAt(90), -1);
  s.strip.SetSelectedLogs({1});
  ASSERT_EQ(s.strip.Scene().Selected.size(), 1u);
  EXPECT_EQ(s.strip.Scene().Selected[0].X0, 300);
  s.strip.SetPlayhead(int64_t{450} * kTimelineSampleRate);
  EXPECT_EQ(s.strip.Scene().PlayheadX, 450);
  s.strip.SetPlayhead(std::nullopt);
  EXPECT_FALSE(s.strip.Scene().PlayheadX.has_value());
}
