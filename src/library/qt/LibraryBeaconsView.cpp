#include "library/qt/LibraryBeaconsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "library/SqliteError.h"
#include "library/qt/LibraryDateRange.h"
#include "platform/DateTime.h"

namespace mv {
namespace {

// The protocol families a message's protocol name starts with.
constexpr const char* kFamilies[] = {
    "Maritime",          "Radio call sign",   "Aviation",      "Serial", "Orbitography",
    "Standard location", "National location", "User location", "Test"};

std::optional<double> DateOf(const QCheckBox* use, const QDateTimeEdit* edit) {
  if (!use->isChecked()) return std::nullopt;
  const QDateTime t = edit->dateTime();
  double v = 0;
  if (!TryEncodeDateTime(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                         t.time().minute(), t.time().second(), v))
    return std::nullopt;
  return v;
}

QDateTimeEdit* DateEdit(QWidget* parent, const QTime& time) {
  auto* e = new QDateTimeEdit(QDateTime(QDate::currentDate(), time), parent);
  e->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  e->setCalendarPopup(true);
  e->setEnabled(false);
  return e;
}

}  // namespace

LibraryBeaconsView::LibraryBeaconsView(QString databasePath, QWidget* parent)
    : QWidget(parent, Qt::Window), databasePath_(std::move(databasePath)) {
  setWindowTitle(QStringLiteral("BEACONS"));
  resize(1000, 520);
  c_.IdEdit = new QLineEdit(this);
  c_.IdEdit->setPlaceholderText(QStringLiteral("text in the 15 Hex ID"));
  c_.CountryEdit = new QLineEdit(this);
  c_.CountryEdit->setPlaceholderText(QStringLiteral("code or name"));
  c_.ProtocolBox = new QComboBox(this);
  c_.ProtocolBox->addItem(QStringLiteral("ALL"));
  for (const char* f : kFamilies) c_.ProtocolBox->addItem(QString::fromLatin1(f));
  c_.FromCheckBox = new QCheckBox(QStringLiteral("FROM"), this);
  c_.FromEdit = DateEdit(this, QTime(0, 0, 0));
  c_.ToCheckBox = new QCheckBox(QStringLiteral("TO"), this);
  c_.ToEdit = DateEdit(this, QTime(23, 59, 59));
  c_.Table = new QTableWidget(0, kColumnCount, this);
  c_.Table->setHorizontalHeaderLabels(
      {QStringLiteral("TIME"), QStringLiteral("15 HEX ID"), QStringLiteral("COUNTRY"),
       QStringLiteral("PROTOCOL"), QStringLiteral("IDENTIFICATION"), QStringLiteral("POSITION")});
  c_.Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  c_.Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  c_.Table->setSelectionMode(QAbstractItemView::SingleSelection);
  c_.Table->setTabKeyNavigation(false);
  c_.Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  c_.CountLabel = new QLabel(this);
  auto* filters = new QGridLayout;
  filters->addWidget(new QLabel(QStringLiteral("ID"), this), 0, 0);
  filters->addWidget(c_.IdEdit, 0, 1);
  filters->addWidget(new QLabel(QStringLiteral("COUNTRY"), this), 0, 2);
  filters->addWidget(c_.CountryEdit, 0, 3);
  filters->addWidget(new QLabel(QStringLiteral("PROTOCOL"), this), 0, 4);
  filters->addWidget(c_.ProtocolBox, 0, 5);
  filters->addWidget(c_.FromCheckBox, 1, 0);
  filters->addWidget(c_.FromEdit, 1, 1);
  filters->addWidget(c_.ToCheckBox, 1, 2);
  filters->addWidget(c_.ToEdit, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(c_.CountLabel);
  layout->addWidget(c_.Table, 1);
  Wire();
}

void LibraryBeaconsView::Wire() {
  connect(c_.IdEdit, &QLineEdit::textChanged, this, &LibraryBeaconsView::Refresh);
  connect(c_.CountryEdit, &QLineEdit::textChanged, this, &LibraryBeaconsView::Refresh);
  connect(c_.ProtocolBox, &QComboBox::currentIndexChanged, this, &LibraryBeaconsView::Refresh);
  connect(c_.FromCheckBox, &QCheckBox::toggled, c_.FromEdit, &QWidget::setEnabled);
  connect(c_.ToCheckBox, &QCheckBox::toggled, c_.ToEdit, &QWidget::setEnabled);
  connect(c_.FromCheckBox, &QCheckBox::toggled, this, &LibraryBeaconsView::Refresh);
  connect(c_.ToCheckBox, &QCheckBox::toggled, this, &LibraryBeaconsView::Refresh);
  connect(c_.FromEdit, &QDateTimeEdit::dateTimeChanged, this, &LibraryBeaconsView::Refresh);
  connect(c_.ToEdit, &QDateTimeEdit::dateTimeChanged, this, &LibraryBeaconsView::Refresh);
  connect(c_.Table, &QTableWidget::activated, this, &LibraryBeaconsView::OpenCurrent);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void LibraryBeaconsView::ShowLibraryDates(const LibraryDatabase& db) {
  OfferLibraryDates({c_.FromCheckBox, c_.FromEdit, c_.ToCheckBox, c_.ToEdit}, db);
}

BeaconQuery LibraryBeaconsView::ReadFilters() const {
  BeaconQuery q;
  q.IdText = c_.IdEdit->text().trimmed().toStdString();
  q.Country = c_.CountryEdit->text().trimmed().toStdString();
  if (c_.ProtocolBox->currentIndex() > 0)
    q.ProtocolFamily = c_.ProtocolBox->currentText().toStdString();
  q.From = DateOf(c_.FromCheckBox, c_.FromEdit);
  q.To = DateOf(c_.ToCheckBox, c_.ToEdit);
  return q;
}

void LibraryBeaconsView::Refresh() {
  hits_.clear();
  QString error;
  if (QFileInfo::exists(databasePath_)) {
    std::string why;
    const std::unique_ptr<LibraryDatabase> db = LibraryDatabase::Open(
        QFile::encodeName(databasePath_).toStdString(), LibraryDatabase::Access::ReadOnly, why);
    error = QString::fromLocal8Bit(why);
    if (db) {
      try {
        ShowLibraryDates(*db);
        ForEachBeaconHit(*db, ReadFilters(), [this](const BeaconHit& h) { hits_.push_back(h); });
      } catch (const SqliteError& e) {
        hits_.clear();
        error = QString::fromLocal8Bit(e.what());
      }
    }
  }
  c_.Table->setRowCount(static_cast<int>(hits_.size()));
  for (size_t i = 0; i < hits_.size(); ++i) {
    const BeaconHit& h = hits_[i];
    const int row = static_cast<int>(i);
    const QString cells[kColumnCount] = {
        h.Time ? QString::fromStdString(FormatDateTime("yyyy/mm/dd hh:nn:ss", *h.Time)) : QString(),
        QString::fromLatin1(h.HexId),
        QString::fromLatin1(h.Country),
        QString::fromLatin1(h.Protocol),
        QString::fromLatin1(h.Identification),
        h.Latitude.empty() ? QString() : QString::fromLatin1(h.Latitude + " " + h.Longitude)};
    for (int col = 0; col < kColumnCount; ++col) {
      auto* item = new QTableWidgetItem(cells[col]);
      if (col == kTimeColumn)
        item->setToolTip(QFile::decodeName(QByteArray::fromStdString(h.Path)));
      c_.Table->setItem(row, col, item);
    }
  }
  c_.CountLabel->setText(error.isEmpty() ? QStringLiteral("%1 beacon message(s)").arg(hits_.size())
                                         : error);
}

void LibraryBeaconsView::OpenCurrent() {
  const int row = c_.Table->currentRow();
  if (row < 0 || row >= static_cast<int>(hits_.size()) || !OpenRecord) return;
  OpenRecord(hits_[static_cast<size_t>(row)].Path, hits_[static_cast<size_t>(row)].RecordIndex);
}

}  // namespace mv
