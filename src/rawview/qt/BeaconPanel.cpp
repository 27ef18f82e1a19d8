#include "rawview/qt/BeaconPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "platform/qt/MessageBoxes.h"
#include "rawview/qt/UrlOpener.h"

namespace mv {
namespace {

// The detail texts are UTF-8 (the degree sign of the positions).
QString Text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

BeaconPanel::BeaconPanel(QWidget* parent, MessageService& messages)
    : QDialog(parent), messages_(messages), urls_(&DesktopUrlOpener()) {
  setWindowTitle(QStringLiteral("Beacon message"));
  setModal(false);
  Fields = new QTableWidget(0, 2, this);
  Fields->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
  Fields->verticalHeader()->hide();
  Fields->horizontalHeader()->setStretchLastSection(true);
  Fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Fields->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows as tight as the record list's, so that a whole message fits.
  Fields->verticalHeader()->setDefaultSectionSize(Fields->fontMetrics().height() + 6);
  CopyButton = new QPushButton(QStringLiteral("Copy"), this);
  CopyButton->setToolTip(QStringLiteral("Copy every field as plain text"));
  MapButton = new QPushButton(QStringLiteral("Show on map"), this);
  MapButton->setToolTip(QStringLiteral("Open the position in the desktop's map program"));
  CloseButton = new QPushButton(QStringLiteral("Close"), this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(MapButton);
  buttons->addWidget(CopyButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Fields);
  layout->addLayout(buttons);
  resize(520, 470);
  WireControls();
}

void BeaconPanel::WireControls() {
  connect(CopyButton, &QPushButton::clicked, this, &BeaconPanel::OnCopy);
  connect(MapButton, &QPushButton::clicked, this, &BeaconPanel::OnShowOnMap);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

void BeaconPanel::ShowDetails(const BeaconDetails& details) {
  const auto rows = BeaconFieldList(details);
  Fields->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const auto& [name, value] = rows[static_cast<size_t>(r)];
    Fields->setItem(r, 0, new QTableWidgetItem(Text(name)));
    auto* item = new QTableWidgetItem(Text(value));
    item->setToolTip(Text(value));
    Fields->setItem(r, 1, item);
  }
  Fields->resizeColumnToContents(0);
  summary_ = BeaconSummaryText(details);
  coordinates_.clear();
  if (details.position.present)
    coordinates_ = BeaconDecimalDegrees(details.position.latitudeSeconds) + "," +
                   BeaconDecimalDegrees(details.position.longitudeSeconds);
  // A message without a position has nothing to show on a map.
  MapButton->setEnabled(!coordinates_.empty());
}

void BeaconPanel::OnCopy() { QGuiApplication::clipboard()->setText(Text(summary_)); }

void BeaconPanel::OnShowOnMap() {
  if (coordinates_.empty()) return;
  const QString coordinates = Text(coordinates_);
  if (urls_->OpenUrl(QUrl(QStringLiteral("geo:") + coordinates))) return;
  if (messages_.Confirm(this, QStringLiteral("No program on this computer opens map positions "
                                             "(geo: links). Copy the coordinates %1 to the "
                                             "clipboard?")
                                  .arg(coordinates)))
    QGuiApplication::clipboard()->setText(coordinates);
}

}  // namespace mv
