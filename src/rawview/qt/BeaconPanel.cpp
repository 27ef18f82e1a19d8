#include "rawview/qt/BeaconPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "platform/Messages.h"
#include "platform/qt/QtBridge.h"
#include "rawview/qt/UrlOpener.h"

namespace mv {
namespace {

// The detail texts are UTF-8 (the degree sign of the positions).
QString Text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

BeaconPanel::BeaconPanel(QWidget* parent, Messages& messages)
    : QDialog(parent), messages_(messages), urls_(&DesktopUrlOpener()) {
  setWindowTitle(QStringLiteral("Beacon message"));
  setModal(false);
  WarningLabel = new QLabel(this);
  WarningLabel->setWordWrap(true);
  WarningLabel->setStyleSheet(QStringLiteral("QLabel { color: #b71c1c; font-weight: bold; }"));
  WarningLabel->hide();
  Fields = new QTableWidget(0, 2, this);
  // Tab goes on to the buttons instead of through every cell.
  Fields->setTabKeyNavigation(false);
  // Ctrl+C copies the whole message, not the cell under the cursor.
  Fields->installEventFilter(this);
  Fields->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
  Fields->verticalHeader()->hide();
  Fields->horizontalHeader()->setStretchLastSection(true);
  Fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Fields->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows as tight as the record list's, so that a whole message fits.
  Fields->verticalHeader()->setDefaultSectionSize(Fields->fontMetrics().height() + 6);
  CopyButton = new QPushButton(QStringLiteral("Copy"), this);
  MapButton = new QPushButton(QStringLiteral("Show on map"), this);
  MapButton->setToolTip(QStringLiteral("Open the position in the desktop's map program"));
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  // Enter closes the panel; copying is asked for by name.
  CopyButton->setAutoDefault(false);
  MapButton->setAutoDefault(false);
  CloseButton->setDefault(true);
  CopyButton->setToolTip(
      QStringLiteral("Copy every field as plain text (%1)")
          .arg(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText)));
  StatusLabel = new QLabel(this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(StatusLabel, 1);
  buttons->addWidget(MapButton);
  buttons->addWidget(CopyButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WarningLabel);
  layout->addWidget(Fields);
  layout->addLayout(buttons);
  resize(520, 470);
  WireControls();
}

void BeaconPanel::WireControls() {
  connect(CopyButton, &QPushButton::clicked, this, &BeaconPanel::OnCopy);
  connect(MapButton, &QPushButton::clicked, this, &BeaconPanel::OnShowOnMap);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
          &BeaconPanel::OnCopy);
}

bool BeaconPanel::eventFilter(QObject* watched, QEvent* event) {
  // The table would take Ctrl+C for its current cell before the panel's
  // shortcut is asked.
  if (watched == Fields &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    if (event->type() == QEvent::KeyPress) OnCopy();
    event->accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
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
  WarningLabel->setText(
      QStringLiteral("These fields come from an uncorrectable message (BCH-1): its bits may "
                     "be wrong, and so may every field read from them."));
  WarningLabel->setVisible(details.bch1.state == BeaconCodeStatus::State::Uncorrectable);
  StatusLabel->clear();
  summary_ = BeaconSummaryText(details);
  coordinates_.clear();
  if (details.position.present)
    coordinates_ = BeaconDecimalDegrees(details.position.latitudeSeconds) + "," +
                   BeaconDecimalDegrees(details.position.longitudeSeconds);
  // A message without a position has nothing to show on a map.
  MapButton->setEnabled(!coordinates_.empty());
}

void BeaconPanel::OnCopy() {
  QGuiApplication::clipboard()->setText(Text(summary_));
  StatusLabel->setText(QStringLiteral("Copied %1 fields to the clipboard").arg(Fields->rowCount()));
}

void BeaconPanel::OnShowOnMap() {
  if (coordinates_.empty()) return;
  const QString coordinates = Text(coordinates_);
  if (urls_->OpenUrl(QUrl(QStringLiteral("geo:") + coordinates))) return;
  if (messages_.Confirm(HandleOf(this),
                        "No program on this computer opens map positions (geo: "
                        "links). Copy the coordinates " +
                            coordinates.toStdString() + " to the clipboard?"))
    QGuiApplication::clipboard()->setText(coordinates);
}

}  // namespace mv
