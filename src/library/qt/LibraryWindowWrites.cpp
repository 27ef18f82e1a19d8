// The library window's actions that write to the index: the heard marks
// of listening through the results and the imported names. Each opens
// the index for writing without the quick check (a few rows, not the
// whole file) and closes it again: the window holds nothing open between
// actions, so an indexing run is never held up for long.
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "library/NameLists.h"
#include "library/SqliteError.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
#include "sys/FileRead.h"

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
  // A FIFO, a device or a huge file is refused before anything is read:
  // the window would wait for a writer, or read without end.
  const ReadFileResult read =
      ReadBoundedFile(QFile::encodeName(file).toStdString(), kNameListMaxBytes);
  if (!read.Ok) {
    ShowError(QString::fromLocal8Bit(read.Error));
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(read.Bytes.data()), read.Bytes.size());
  const NameListResult list = channels ? ReadChannelList(text) : ReadRadioIdList(text);
  if (list.Outcome != NameListOutcome::Read) {
    ShowError(QStringLiteral("Cannot import \"%1\": %2 (the names stay as they were)")
                  .arg(file, QString::fromUtf8(NameListProblemText(list))));
    return false;
  }
  std::vector<std::pair<int64_t, std::string>> entries;
  for (const NamedNumber& e : list.Entries) entries.emplace_back(e.Number, e.Name);
  QString error;
  std::unique_ptr<LibraryDatabase> db = OpenForMarks(databasePath_, error);
  if (!db) {
    ShowError(error);
    return false;
  }
  try {
    db->ReplaceNames(kind, entries);
  } catch (const SqliteError& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
    return false;
  }
  db.reset();
  Refresh();
  ShowError(QStringLiteral("%1 %2 imported from %3")
                .arg(entries.size())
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
