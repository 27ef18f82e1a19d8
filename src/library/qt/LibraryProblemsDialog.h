#pragma once
// The recordings of the library whose reading had a problem, and why:
// refused, stopped early, log table full or changed while read, with what
// the reading said. Opened from the window's status line, so that a
// recording that was never indexed whole is named rather than counted.
#include <QDialog>
#include <vector>

#include "library/LibraryDatabase.h"

class QTableWidget;

namespace mv {

class LibraryProblemsDialog : public QDialog {
  Q_OBJECT
 public:
  enum Column : int { kPathColumn, kProblemColumn, kMessageColumn, kColumnCount };

  LibraryProblemsDialog(const std::vector<LibraryDatabase::ProblemRecording>& problems,
                        QWidget* parent);
  QTableWidget* Table() const { return table_; }

 private:
  QTableWidget* table_ = nullptr;
};

}  // namespace mv
