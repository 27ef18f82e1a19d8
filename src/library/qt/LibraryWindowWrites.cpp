// The library window's actions that write to the index: the heard marks
// of listening through the results and the imported names. Each opens
// the index for writing without the quick check (a few rows, not the
// whole file) and closes it again: the window holds nothing open between
// actions, so an indexing run is never held up for long.
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

#include "library/LibraryNameImport.h"
#include "library/SqliteError.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"

namespace mv {
namespace {

// The index opened for a small write; null, with the reason shown, when
// it cannot be.
std::unique_ptr<LibraryDatabase> OpenForMarks(const QString& path, QString& error) {
  LibraryOpenOptions options;
  options.QuickCheck = false;
  LibraryOpenResult opened = LibraryDatabase::OpenLibrary(
      QFile::encodeName(path).toStdString(), LibraryDatabase::Access::ReadWrite, options);
  if (!opened.Db) error = QString::fromLocal8Bit(opened.Error);
  return std::move(opened.Db);
}

}  // namespace

bool LibraryWindow::ImportNames(LibraryDatabase::NameKind kind, const QString& file) {
  const bool channels = kind == LibraryDatabase::NameKind::Channels;
  QString error;
  std::unique_ptr<LibraryDatabase> db = OpenForMarks(databasePath_, error);
  if (!db) {
    ShowError(error);
    return false;
  }
  // The list is read and stored off this thread, the window painting and
  // the dialog's Cancel answering meanwhile: a national ID list takes
  // seconds. The dialog is modal from the start, so nothing else in the
  // program acts while the import runs.
  QProgressDialog progress(QStringLiteral("Importing %1...").arg(file), QStringLiteral("Cancel"), 0,
                           1000, this);
  progress.setWindowTitle(QStringLiteral("Import names"));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.setValue(0);
  std::atomic<uint64_t> done{0}, total{1};
  std::atomic<bool> cancel{false}, finished{false};
  NameImportResult result;
  QEventLoop loop;
  std::thread worker([&] {
    result = ImportNameFile(*db, kind, QFile::encodeName(file).toStdString(),
                            [&](uint64_t d, uint64_t t) {
                              done = d;
                              total = std::max<uint64_t>(t, 1);
                              return !cancel;
                            });
    finished = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &progress,
                   [&] { progress.setValue(int(done * 1000 / total)); });
  QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] { cancel = true; });
  tick.start(50);
  if (!finished) loop.exec();
  worker.join();
  tick.stop();
  progress.close();
  db.reset();

  switch (result.Outcome) {
    case NameImportOutcome::Imported: break;
    case NameImportOutcome::ListRefused:
      ShowError(QStringLiteral("Cannot import \"%1\": %2 (the names stay as they were)")
                    .arg(file, QString::fromUtf8(NameListProblemText(result.List))));
      return false;
    case NameImportOutcome::Cancelled:
      ShowError(
          QStringLiteral("Import of \"%1\" cancelled (the names stay as they were)").arg(file));
      return false;
    case NameImportOutcome::FileFailed:
    case NameImportOutcome::DatabaseFailed:
      ShowError(QString::fromLocal8Bit(result.Error));
      return false;
  }
  Refresh();
  ShowError(QStringLiteral("%1 %2 imported from %3")
                .arg(result.List.Count)
                .arg(channels ? QStringLiteral("channel names") : QStringLiteral("DMR IDs"), file));
  return true;
}

void LibraryWindow::OnHeard(const LibraryHit& hit) {
  const LibraryHitKey key{hit.RecordingId, hit.Position};
  QString error;
  const std::unique_ptr<LibraryDatabase> db = OpenForMarks(databasePath_, error);
  if (!db) {
    ShowError(error);
    return;
  }
  try {
    MarkLibraryHeard(*db, std::span(&key, 1), true);
  } catch (const SqliteError& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
    return;
  }
  model_->ShowHeard(key);
}

void LibraryWindow::OnClearHeard(bool all) {
  // Every mark of years of listening goes at one click: asked first.
  if (all && !Confirm(this, QStringLiteral("Clear the heard marks of every log in the library? "
                                           "This cannot be undone.")))
    return;
  QString error;
  std::unique_ptr<LibraryDatabase> db = OpenForMarks(databasePath_, error);
  if (!db) {
    ShowError(error);
    return;
  }
  try {
    ClearLibraryHeard(*db, all ? LibraryQuery{} : ReadFilterControls());
  } catch (const SqliteError& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
    return;
  }
  db.reset();
  Refresh();
}

}  // namespace mv
