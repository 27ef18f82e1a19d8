#include "library/qt/LibraryDateRange.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QSignalBlocker>

#include "library/LibraryDatabase.h"
#include "platform/DateTime.h"

namespace mv {
namespace {

QDate DayOf(double value) {
  const DateTimeParts p = DecodeDateTime(value);
  return QDate(p.Year, p.Month, p.Day);
}

}  // namespace

void OfferLibraryDates(const LibraryDateRange& range, const LibraryDatabase& db) {
  const std::optional<std::pair<double, double>> days = db.LogTimeRange();
  if (!days) return;
  if (!range.FromCheckBox->isChecked()) {
    const QSignalBlocker quiet(range.FromEdit);
    range.FromEdit->setDateTime(QDateTime(DayOf(days->first), QTime(0, 0, 0)));
  }
  if (!range.ToCheckBox->isChecked()) {
    const QSignalBlocker quiet(range.ToEdit);
    range.ToEdit->setDateTime(QDateTime(DayOf(days->second), QTime(23, 59, 59)));
  }
}

}  // namespace mv
