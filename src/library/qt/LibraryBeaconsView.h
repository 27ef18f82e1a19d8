#pragma once
// The beacon messages of the whole library in one list: time, 15 Hex ID,
// country, protocol, identification and position, narrowed by text in the
// ID, a country (its code or part of its name), a protocol family and a
// range of dates. A double click (or Enter) asks the main window to open
// the recording at that record.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "library/LibraryBeacons.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace mv {

class LibraryDatabase;

struct BeaconsViewControls {
  QLineEdit* IdEdit = nullptr;
  QLineEdit* CountryEdit = nullptr;
  QComboBox* ProtocolBox = nullptr;  // "ALL" first, then the families
  QCheckBox* FromCheckBox = nullptr;
  QDateTimeEdit* FromEdit = nullptr;
  QCheckBox* ToCheckBox = nullptr;
  QDateTimeEdit* ToEdit = nullptr;
  QTableWidget* Table = nullptr;
  QLabel* CountLabel = nullptr;
};

class LibraryBeaconsView : public QWidget {
  Q_OBJECT
 public:
  enum Column : int {
    kTimeColumn,
    kIdColumn,
    kCountryColumn,
    kProtocolColumn,
    kIdentificationColumn,
    kPositionColumn,
    kColumnCount
  };

  LibraryBeaconsView(QString databasePath, QWidget* parent);

  // Asked to open the recording at `path` with its record `recordIndex`
  // (from 0) selected.
  std::function<void(const std::string& path, int recordIndex)> OpenRecord;

  const BeaconsViewControls& Controls() const { return c_; }
  // Searches again with the filters as they stand.
  void Refresh();
  void OpenCurrent();

 private:
  // The dates not in use at the library's first and last day.
  void ShowLibraryDates(const LibraryDatabase& db);
  void Wire();
  BeaconQuery ReadFilters() const;

  QString databasePath_;
  BeaconsViewControls c_;
  std::vector<BeaconHit> hits_;
};

}  // namespace mv
