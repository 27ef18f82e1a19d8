// The beacon panel of the record window: opened from a beacon record's row
// by a double click or Enter, never from another row; Copy puts the
// message's fields on the clipboard, "Show on map" hands its position to
// the desktop. The record window's "Save positions" writes a map file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/WindowFixture.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/RecordWindow.h"
#include "beacon/BeaconDetailsText.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/TextGrid.h"
#include "rawview/qt/BeaconPanel.h"
#include "recgen/BeaconMessage.h"
#include "session/SessionFixture.h"
#include "support/QtTexts.h"
#include "testing/qt/FakeUrlOpener.h"

using namespace mv;
using mv::testing::Q;
using mv::testing::WindowFixture;

namespace {

QString FieldValue(const BeaconPanel& panel, const QString& name) {
  for (int r = 0; r < panel.Fields->rowCount(); ++r)
    if (panel.Fields->item(r, 0)->text() == name) return panel.Fields->item(r, 1)->text();
  return QStringLiteral("(no such field)");
}

}  // namespace

TEST(BeaconPanel, OpensFromBeaconRowsOnlyAndCopiesTheSummary) {
  WindowFixture f;
  RecordingBuilder b;
  b.SetSampleCount(4000);
  b.PlaceRecord(100, mv::testing::Event());
  b.PlaceRecord(400, D4RecordBytes("8E37465E7EA1E8D842493750EF0D36"));
  f.Open(f.Write("REC0001_b.wav", b.Build()));
  f.C().CountLabel->Clicked();
  RecordWindow& raw = f.form->Records();
  TextGrid& grid = *raw.RecordGrid;

  // The event record's row opens nothing.
  grid.SetSelection(1, 1);
  emit grid.DoubleClicked();
  EXPECT_EQ(raw.Beacon(), nullptr);

  // Enter on the beacon record's row opens the panel.
  grid.setFocus();
  grid.SetSelection(2, 2);
  QTest::keyClick(&grid, Qt::Key_Return);
  ASSERT_NE(raw.Beacon(), nullptr);
  const BeaconPanel& panel = *raw.Beacon();
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(FieldValue(panel, "Protocol"), "Standard location PLB (serial)");
  EXPECT_EQ(FieldValue(panel, "Country"), "France");
  EXPECT_EQ(FieldValue(panel, "Latitude"), "-33.41333");
  EXPECT_EQ(FieldValue(panel, "Longitude"), "-71.00000");
  EXPECT_EQ(FieldValue(panel, "15 Hex ID"), "1C6E8CBCFCFFBFF");

  panel.CopyButton->click();
  const std::string summary =
      BeaconSummaryText(DecodeBeaconDetails("8E37465E7EA1E8D842493750EF0D36"));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), summary);
  EXPECT_NE(summary.find("Protocol: Standard location PLB (serial)\n"), std::string::npos);

  // A double click on the closing record's row leaves the panel as it was.
  grid.SetSelection(3, 3);
  emit grid.DoubleClicked();
  EXPECT_EQ(FieldValue(panel, "Latitude"), "-33.41333");
}

namespace {

// A recording whose one beacon record holds `message`, its panel open.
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

// "Show on map" hands the position to the desktop as a geo: link; without a
// program for such links it says so and offers the coordinates instead.
TEST(BeaconPanel, ShowOnMapOpensAGeoLinkOrOffersTheCoordinates) {
  OpenPanel o("8E37465E7EA1E8D842493750EF0D36");
  ASSERT_NE(o.panel, nullptr);
  EXPECT_EQ(o.panel->MapButton->text(), "Show on map");
  ASSERT_TRUE(o.panel->MapButton->isEnabled());

  FakeUrlOpener handled(true);
  o.panel->SetUrlOpener(handled);
  o.panel->MapButton->click();
  ASSERT_EQ(handled.Opened().size(), 1);
  EXPECT_EQ(handled.Opened()[0].toString(), "geo:-33.41333,-71.00000");
  EXPECT_TRUE(o.f.messages.All().empty());

  FakeUrlOpener none(false);
  o.panel->SetUrlOpener(none);
  QApplication::clipboard()->setText(QStringLiteral("before"));
  o.panel->MapButton->click();  // the question answered no
  ASSERT_EQ(o.f.messages.Questions().size(), 1u);
  EXPECT_TRUE(Q(o.f.messages.Questions())[0].contains("-33.41333,-71.00000"));
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
  o.f.messages.QueueAnswer(true);
  o.panel->MapButton->click();
  EXPECT_EQ(none.Opened().size(), 2);
  EXPECT_EQ(QApplication::clipboard()->text(), "-33.41333,-71.00000");

  // A message without a position has nothing to show.
  o.panel->ShowDetails(DecodeBeaconDetails("8E37465E7E7FDFFABD83B783E0F66C"));
  EXPECT_FALSE(o.panel->MapButton->isEnabled());
  o.panel->MapButton->click();
  EXPECT_EQ(none.Opened().size(), 2);
}

// Every column the list has after the identification is in the panel too,
// under the name the protocol gives it.
TEST(BeaconPanel, ShowsTheListsNewColumns) {
  struct Row {
    const char* message;
    std::vector<std::pair<QString, QString>> fields;
  };
  const Row rows[] = {
      {"8E37465E7EA1E8D842493750EF0D36",
       {{"Beacon type", "PLB"},
        {"Serial number", "7806"},
        {"C/S type approval certificate", "281"},
        {"121.5 MHz homing", "yes"},
        {"Position source", "internal navigation device"},
        {"Coarse latitude", "-33.75000"},
        {"Coarse longitude", "-70.75000"},
        {"Notes", "(no such field)"}}},
      {"4D56EA280F20104ADC675000000000",
       {{"Identification", "24-bit address 514079 C/S TA 130"},
        {"Beacon type", "ELT (24-bit address)"},
        {"Specific ELT number", "0"},
        {"C/S type approval certificate", "130"},
        {"Auxiliary radio-locating device", "121.5 MHz"},
        {"Coarse latitude", "(no such field)"}}},
      {"56E680400220200965525000000000", {{"National use (bits 64-83)", "10100"}}},
      {"8E38465E7E235175F5B8B7A9452BD6",
       {{"National use (bits 127-132)", "12"},
        {"Notes", "PDF-1 position out of range (latitude -120.56667 longitude -81.46667)"}}},
  };
  for (const Row& row : rows) {
    OpenPanel o(row.message);
    ASSERT_NE(o.panel, nullptr);
    for (const auto& [name, value] : row.fields)
      EXPECT_EQ(FieldValue(*o.panel, name), value) << row.message << " " << name.toStdString();
  }
}

// "Save positions" writes the map the chosen name's extension asks for,
// with the guards of the list's save.
TEST(RecordWindow, SavePositionsWritesTheMapByItsExtension) {
  WindowFixture f;
  RecordingBuilder b;
  b.SetSampleCount(4000);
  b.PlaceRecord(400, D4RecordBytes("8E37465E7EA1E8D842493750EF0D36"));
  const QString recording = f.Write("REC0001_b.wav", b.Build());
  f.Open(recording);
  RecordWindow& raw = f.form->Records();
  EXPECT_EQ(raw.SavePositionsButton->text(), "Save positions");
  ASSERT_TRUE(raw.SavePositionsButton->isEnabled());
  auto read = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
  };

  for (const char* name : {"map.kml", "map.gpx", "map.geojson"}) {
    const QString path = f.dir.filePath(QString::fromLatin1(name));
    f.dialogs.QueueAnswer(PathFromQt(path));
    raw.SavePositionsButton->click();
    const std::string text = read(path);
    EXPECT_NE(text.find("-71.00000"), std::string::npos) << name << ": " << text;
    EXPECT_NE(text.find("1C6E8CBCFCFFBFF"), std::string::npos) << name;
  }
  const FileDialogRequest& request = f.dialogs.Calls().back().request;
  EXPECT_EQ(request.filter, "KML|*.kml|GPX|*.gpx|GeoJSON|*.geojson");
  EXPECT_TRUE(request.confirmOverwrite);
  // The dialog offers the map's own last name, not the list's.
  EXPECT_EQ(Q(request.initialFileName), f.dir.filePath("map.gpx"));
  EXPECT_TRUE(f.messages.All().empty());

  // Another extension writes nothing and says why; so does the recording.
  f.dialogs.QueueAnswer(PathFromQt(f.dir.filePath("map.txt")));
  raw.SavePositionsButton->click();
  EXPECT_FALSE(QFile::exists(f.dir.filePath("map.txt")));
  f.dialogs.QueueAnswer(PathFromQt(recording));
  raw.SavePositionsButton->click();
  ASSERT_EQ(f.messages.Texts().size(), 2u);
  EXPECT_TRUE(Q(f.messages.Texts())[0].contains("no .kml, .gpx or .geojson file"));
  EXPECT_TRUE(Q(f.messages.Texts())[1].contains("is the open recording"));
  EXPECT_EQ(read(recording).substr(0, 4), "RIFF");
}
