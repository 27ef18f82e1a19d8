#pragma once
// A range of dates a search is bounded by (FROM and TO, each with the box
// that puts it in use), shared by the log search and the beacons view.
class QCheckBox;
class QDateTimeEdit;

namespace mv {

class LibraryDatabase;

struct LibraryDateRange {
  QCheckBox* FromCheckBox = nullptr;
  QDateTimeEdit* FromEdit = nullptr;
  QCheckBox* ToCheckBox = nullptr;
  QDateTimeEdit* ToEdit = nullptr;
};

// The dates not in use offer the library's first and last day, so that
// ticking one starts from the library, not from today; a date in use, the
// user's, stays.
void OfferLibraryDates(const LibraryDateRange& range, const LibraryDatabase& db);

}  // namespace mv
