// The beacon panel by keyboard (Tab reaches the buttons, Ctrl+C copies the
// whole message and says so) and messages whose texts seemed to disagree:
// a position text made of default bits, fields of an uncorrectable message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/WindowFixture.h"
#include "app/qt/RecordWindow.h"
#include "beacon/BeaconDetailsText.h"
#include "platform/qt/TextGrid.h"
#include "platform/qt/TextGridModel.h"
#include "rawview/RawGridText.h"
#include "rawview/qt/BeaconPanel.h"
#include "recgen/BeaconMessage.h"

using namespace mv;
using mv::testing::WindowFixture;

namespace {

constexpr const char* kWithPosition = "8E37465E7EA1E8D842493750EF0D36";
constexpr const char* kNoPosition = "8E37465E7E7FDFFABD83B783E0F66C";

// A recording whose one beacon record holds `message`, its panel open and
// active.
struct OpenPanel {
  WindowFixture f;
  BeaconPanel* panel = nullptr;
  explicit OpenPanel(const std::string& message) {
    RecordingBuilder b;
    b.SetSampleCount(4000);
    b.PlaceRecord(400, D4RecordBytes(message));
    f.Open(f.Write("REC0001_b.wav", b.Build()));
    RecordWindow& raw = f.form->Records();
    raw.RecordGrid->SetSelection(1, 1);
    raw.OnRecordActivated();
    panel = raw.Beacon();
  }
};

}  // namespace

TEST(BeaconPanelKeys, TabLeavesTheTableAndCtrlCCopiesTheWholeMessage) {
  OpenPanel o(kWithPosition);
  ASSERT_NE(o.panel, nullptr);
  BeaconPanel& panel = *o.panel;
  panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  panel.Fields->setFocus();
  panel.Fields->setCurrentCell(2, 1);

  QApplication::clipboard()->setText(QStringLiteral("before"));
  QTest::keyClick(panel.Fields, Qt::Key_C, Qt::ControlModifier);
  const std::string summary = BeaconSummaryText(DecodeBeaconDetails(kWithPosition));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), summary);
  EXPECT_TRUE(panel.StatusLabel->text().contains("Copied"))
      << panel.StatusLabel->text().toStdString();

  // Tab leaves the table for the buttons, within a few presses.
  QSet<QWidget*> reached;
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached.insert(QApplication::focusWidget());
  }
  EXPECT_TRUE(reached.contains(panel.CopyButton));
  EXPECT_TRUE(reached.contains(panel.CloseButton));

  // Enter closes the panel; it copies nothing.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  panel.StatusLabel->clear();
  panel.Fields->setFocus();
  QTest::keyClick(panel.Fields, Qt::Key_Return);
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
  EXPECT_FALSE(panel.isVisible());
}

TEST(BeaconPanelKeys, APositionTextOfDefaultBitsSaysNoPositionInItsTooltip) {
  const struct {
    const char* message;
    bool noPosition;
  } cases[] = {{kNoPosition, true}, {kWithPosition, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    OpenPanel o(c.message);
    TextGrid& grid = *o.f.form->Records().RecordGrid;
    const QString shown = grid.Text(kRawColInfo3, 1);
    ASSERT_TRUE(shown.startsWith("POS:")) << shown.toStdString();
    const QString note = grid.Model()->index(0, kRawColInfo3).data(Qt::ToolTipRole).toString();
    EXPECT_EQ(note.startsWith("no position"), c.noPosition) << note.toStdString();
    // Only the position cell carries the note.
    EXPECT_TRUE(grid.Model()->index(0, kRawColInfo2).data(Qt::ToolTipRole).toString().isEmpty());
  }
}

TEST(BeaconPanelKeys, FieldsOfAnUncorrectableMessageAreMarkedAtTheTop) {
  const std::string broken = FlipBeaconBits(kWithPosition, {30, 35, 40, 45, 50, 55});
  ASSERT_FALSE(BeaconCorrectable(broken));
  const struct {
    std::string message;
    bool warned;
  } cases[] = {{broken, true}, {kWithPosition, false}, {FlipBeaconBit(kWithPosition, 30), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    OpenPanel o(c.message);
    ASSERT_NE(o.panel, nullptr);
    EXPECT_EQ(o.panel->WarningLabel->isVisibleTo(o.panel), c.warned);
    if (c.warned) {
      EXPECT_TRUE(o.panel->WarningLabel->text().contains("uncorrectable"));
    }
  }
}
