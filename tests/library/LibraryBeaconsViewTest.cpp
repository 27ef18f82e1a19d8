// The library's beacons view: every beacon message the indexer stored,
// narrowed by ID text, country, protocol family and dates, and a double
// click opening the recording at that record in the main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>

#include "LibraryRecordings.h"
#include "app/WindowFixture.h"
#include "app/qt/RecordWindow.h"
#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "library/qt/LibraryBeaconsView.h"
#include "library/qt/LibraryWindow.h"
#include "platform/qt/TextGrid.h"
#include "recording/RawInfo.h"

namespace mv::testing {
namespace {

TEST(LibraryBeaconsView, ListsFiltersAndOpensTheRecordAtItsMessage) {
  WindowFixture f;
  qputenv("XDG_DATA_HOME", f.dir.filePath(QStringLiteral("data")).toLocal8Bit());
  const fs::path card = fs::path(f.dir.path().toStdString()) / "card";
  WriteBytes(card / "a.wav", Varied(1, true));
  WriteBytes(card / "b.wav", Varied(2, true));
  WriteBytes(card / "c.wav", Varied(3));
  LibraryWindow& w = f.form->Library();
  QSignalSpy finished(&w, &LibraryWindow::IndexingFinished);
  w.ChooseFolder = [&](QWidget*) { return QString::fromStdString(card.string()); };
  w.OnAddFolder();
  ASSERT_TRUE(finished.wait(60000));

  // What each recording's record window holds, and what the decoder (as
  // --beacons writes it) makes of each message: the identification and the
  // position the view shows, whatever the record's own texts say.
  int total = 0;
  std::vector<std::pair<QString, QString>> decoded;
  const auto title = [](std::string_view t) {
    return static_cast<size_t>(
        std::find(kBeaconCsvTitles, kBeaconCsvTitles + kBeaconCsvColumns, t) - kBeaconCsvTitles);
  };
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
    f.form->OpenFilePath((card / name).string());
    for (int i = 0; i < f.S().RawCount(); ++i) {
      const TRawInfo& r = f.S().RawData(i);
      if (r.DataType != kHuzuiTypeD4) continue;
      ++total;
      const auto fields = BeaconLineFields("", "", DecodeBeaconDetails(r.Info1));
      const std::string& lat = fields[title("Latitude")];
      decoded.emplace_back(
          QString::fromStdString(fields[title("Identification")]),
          lat.empty() ? QString() : QString::fromStdString(lat + " " + fields[title("Longitude")]));
    }
  }
  ASSERT_GT(total, 3);

  w.OnShowBeacons();
  LibraryBeaconsView* v = w.BeaconsView();
  ASSERT_TRUE(v);
  const BeaconsViewControls& c = v->Controls();
  QTableWidget* t = c.Table;
  ASSERT_EQ(t->rowCount(), total);
  // The dates offer the library's first and last day: ticking them keeps
  // every message.
  c.FromCheckBox->setChecked(true);
  c.ToCheckBox->setChecked(true);
  EXPECT_EQ(t->rowCount(), total);
  c.FromCheckBox->setChecked(false);
  c.ToCheckBox->setChecked(false);
  for (int r = 0; r < total; ++r) {
    EXPECT_EQ(t->item(r, LibraryBeaconsView::kIdentificationColumn)->text(),
              decoded[static_cast<size_t>(r)].first)
        << r;
    EXPECT_EQ(t->item(r, LibraryBeaconsView::kPositionColumn)->text(),
              decoded[static_cast<size_t>(r)].second)
        << r;
  }
  EXPECT_EQ(t->horizontalHeaderItem(LibraryBeaconsView::kIdColumn)->text(),
            QStringLiteral("15 HEX ID"));
  const QString id = t->item(0, LibraryBeaconsView::kIdColumn)->text();
  ASSERT_EQ(id.size(), 15);
  c.IdEdit->setText(id.mid(2, 8).toLower());
  EXPECT_GE(t->rowCount(), 1);
  for (int r = 0; r < t->rowCount(); ++r)
    EXPECT_TRUE(t->item(r, LibraryBeaconsView::kIdColumn)->text().contains(id.mid(2, 8)));
  c.IdEdit->clear();
  const QString country = t->item(0, LibraryBeaconsView::kCountryColumn)->text();
  c.CountryEdit->setText(country);
  for (int r = 0; r < t->rowCount(); ++r)
    EXPECT_EQ(t->item(r, LibraryBeaconsView::kCountryColumn)->text(), country);
  c.CountryEdit->clear();
  const QString protocol = t->item(0, LibraryBeaconsView::kProtocolColumn)->text();
  const int family =
      c.ProtocolBox->findText(protocol.section(QLatin1Char(' '), 0, 0), Qt::MatchStartsWith);
  if (family > 0) {
    c.ProtocolBox->setCurrentIndex(family);
    EXPECT_GE(t->rowCount(), 1);
    for (int r = 0; r < t->rowCount(); ++r)
      EXPECT_TRUE(t->item(r, LibraryBeaconsView::kProtocolColumn)
                      ->text()
                      .startsWith(c.ProtocolBox->currentText()));
    c.ProtocolBox->setCurrentIndex(0);
  }
  // b.wav's messages only: from 2024/03/01 (the date is set once FROM is
  // ticked, as a user can only then).
  c.FromCheckBox->setChecked(true);
  c.FromEdit->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)));
  ASSERT_GE(t->rowCount(), 1);
  ASSERT_LT(t->rowCount(), total);
  for (int r = 0; r < t->rowCount(); ++r)
    EXPECT_TRUE(t->item(r, 0)->toolTip().endsWith(QStringLiteral("/b.wav")));

  // A double click opens b.wav with that record selected.
  t->setCurrentCell(t->rowCount() - 1, 0);
  const QString timing = t->item(t->rowCount() - 1, LibraryBeaconsView::kTimeColumn)->text();
  v->OpenCurrent();
  EXPECT_EQ(f.S().FileName(), (card / "b.wav").string());
  const int row = f.form->Records().RecordGrid->SelectionTop();
  ASSERT_GE(row, 1);
  EXPECT_EQ(f.S().RawData(row - 1).DataType, kHuzuiTypeD4);
  EXPECT_TRUE(f.messages.Errors().empty());
}

}  // namespace
}  // namespace mv::testing
