/*
 * Fills a read-only table with one row per problem recording: its path, the problem's word and
 * what the reading said. The first two columns are fitted to their contents and the last
 * stretches. Close rejects the dialog.
 */
#include "library/qt/LibraryProblemsDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mv {

LibraryProblemsDialog::LibraryProblemsDialog(
    const std::vector<LibraryDatabase::ProblemRecording>& problems, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Recordings with problems"));
  resize(900, 360);
  // The row count is fixed from the list's size before filling, so each setItem below lands in an
  // existing row. An empty list gives an empty table.
  table_ = new QTableWidget(static_cast<int>(problems.size()), kColumnCount, this);
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("RECORDING"), QStringLiteral("PROBLEM"), QStringLiteral("WHY")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Tab leaves the table for the Close button rather than stepping through its cells.
  table_->setTabKeyNavigation(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setVisible(false);
  for (size_t i = 0; i < problems.size(); ++i) {
    const auto& p = problems[i];
    const int row = static_cast<int>(i);
    // Paths keep their bytes; the session's messages are the locale's text.
    table_->setItem(row, kPathColumn,
                    new QTableWidgetItem(QFile::decodeName(QByteArray::fromStdString(p.Path))));
    table_->setItem(row, kProblemColumn,
                    new QTableWidgetItem(QString::fromLatin1(RecordingProblemWord(p.Problem))));
    table_->setItem(row, kMessageColumn, new QTableWidgetItem(QString::fromLocal8Bit(p.Message)));
  }
  // Only RECORDING and PROBLEM are fitted to their text; WHY, the last section, takes what remains
  // through stretchLastSection.
  table_->resizeColumnToContents(kPathColumn);
  table_->resizeColumnToContents(kProblemColumn);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(buttons);
  // Close emits rejected, so the dialog ends through reject().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

}  // namespace mv
