#include "library/qt/LibraryIndexJob.h"

#include <QFile>

#include "library/LibraryDatabase.h"
#include "library/LibraryIndexRun.h"
#include "library/LibraryIndexer.h"
#include "library/LibraryRebuild.h"
#include "library/SqliteError.h"

namespace mv {
namespace {

QString SummaryText(const IndexSummary& s) {
  QString text =
      QStringLiteral(
          "%1 recordings: %2 read, %3 unchanged, %4 refused, %5 stopped early, %6 dropped")
          .arg(s.Found)
          .arg(s.Read)
          .arg(s.Unchanged)
          .arg(s.Refused)
          .arg(s.Stopped)
          .arg(s.Dropped);
  if (s.NotChecked > 0) text += QStringLiteral(", %1 not checked").arg(s.NotChecked);
  if (s.Offline > 0) text += QStringLiteral(", %1 offline").arg(s.Offline);
  if (!s.Problems.empty())
    text += QStringLiteral(", %1 path(s) could not be read").arg(s.Problems.size());
  if (s.Cancelled) text += QStringLiteral(" (cancelled)");
  return text;
}

QStringList ProblemList(const IndexSummary& s) {
  QStringList out;
  for (const std::string& p : s.Problems) out << QString::fromLocal8Bit(p);
  return out;
}

}  // namespace

LibraryIndexJob::~LibraryIndexJob() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

bool LibraryIndexJob::Start(const QString& databasePath, const QStringList& folders, Mode mode) {
  if (running_) return false;
  if (thread_.joinable()) thread_.join();
  std::vector<std::string> paths;
  for (const QString& f : folders) paths.push_back(QFile::encodeName(f).toStdString());
  cancel_ = false;
  running_ = true;
  thread_ = std::thread(&LibraryIndexJob::Run, this, QFile::encodeName(databasePath).toStdString(),
                        std::move(paths), mode);
  return true;
}

void LibraryIndexJob::Run(std::string databasePath, std::vector<std::string> folders, Mode mode) {
  IndexOptions options;
  // The folders are the whole library: a removed folder's recordings go.
  options.DropOutsidePaths = true;
  // A card taken out keeps its recordings, searchable and marked offline,
  // until its folder is removed.
  options.KeepOffline = true;
  options.Cancel = &cancel_;
  options.FileSystem = fileSystem_;
  options.OnWaiting = [this] {
    QMetaObject::invokeMethod(
        this, [this] { emit Waiting(); }, Qt::QueuedConnection);
  };
  options.OnProgress = [this](int done, int total) {
    QMetaObject::invokeMethod(
        this, [this, done, total] { emit Progress(done, total); }, Qt::QueuedConnection);
  };
  try {
    if (mode == Mode::Rebuild) {
      const RebuildResult r = RebuildLibrary(databasePath, folders, options);
      switch (r.Outcome) {
        case RebuildOutcome::Replaced:
          Done(true, QStringLiteral("Rebuilt: ") + SummaryText(r.Summary), ProblemList(r.Summary));
          break;
        case RebuildOutcome::Cancelled:
          Done(false, QStringLiteral("Rebuild cancelled: the library is as it was"));
          break;
        default: Done(false, QString::fromLocal8Bit(r.Error)); break;
      }
      return;
    }
    // Through the same core as the companion's --index: it waits for a
    // rebuild of the library by another program to end.
    const IndexRunResult r = IndexLibraryFile(databasePath, folders, options);
    switch (r.Outcome) {
      case IndexRunOutcome::Indexed:
        Done(true, SummaryText(r.Summary), ProblemList(r.Summary));
        break;
      case IndexRunOutcome::Refused: Done(false, QString::fromLocal8Bit(r.Error)); break;
      case IndexRunOutcome::Failed:
        Done(false, QStringLiteral("Cannot write the library: ") + QString::fromLocal8Bit(r.Error));
        break;
      case IndexRunOutcome::Cancelled:
        Done(false, QStringLiteral("Re-index cancelled: the library is as it was"));
        break;
    }
  } catch (const SqliteError& e) {
    Done(false, QStringLiteral("Cannot write the library: ") + QString::fromLocal8Bit(e.what()));
  } catch (const std::bad_alloc&) {
    Done(false, QStringLiteral("Not enough memory to index the library"));
  }
}

void LibraryIndexJob::Done(bool ok, const QString& summary, const QStringList& problems) {
  QMetaObject::invokeMethod(
      this,
      [this, ok, summary, problems] {
        if (thread_.joinable()) thread_.join();
        running_ = false;
        emit Finished(ok, summary, problems);
      },
      Qt::QueuedConnection);
}

}  // namespace mv
