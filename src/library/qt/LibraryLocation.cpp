#include "library/qt/LibraryLocation.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace mv {

QString LibraryDataFolder() {
  const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                             .filePath(QStringLiteral("moltravesco"));
  const QString old = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const QDir here(folder), there(old);
  if (old.isEmpty() || QDir::cleanPath(old) == QDir::cleanPath(folder)) return folder;
  if (here.exists(QStringLiteral("library.db")) || !there.exists(QStringLiteral("library.db")))
    return folder;
  QDir().mkpath(folder);
  // The index first: a -wal without its database would be read into a new
  // empty one. A move cut short loses at most the index's latest pages,
  // which the next indexing reads again.
  for (const char* name : {"library.db", "library.db-wal", "library.db-shm", "library.ini"}) {
    const QString n = QString::fromLatin1(name);
    if (there.exists(n) && !here.exists(n)) QFile::rename(there.filePath(n), here.filePath(n));
  }
  return folder;
}

}  // namespace mv
