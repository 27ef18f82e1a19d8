#include "library/qt/LibraryLogModel.h"

#include <QColor>
#include <QFile>
#include <algorithm>

#include "platform/DateTime.h"

#include "library/SqliteError.h"

namespace mv {
namespace {

LibraryOrder OrderOf(int column, Qt::SortOrder order) {
  LibraryOrder o;
  o.Descending = order == Qt::DescendingOrder;
  if (column == kLibColFile || column == kLibColFolder) {
    o.By = LibrarySortBy::Path;  // a folder's recordings together, by name
  } else if (column == kLibColDuration) {
    o.By = LibrarySortBy::Duration;
  } else if (column > kLibColFile && column < kLibColDuration) {
    o.By = LibrarySortBy::LogColumn;
    o.Column = static_cast<LogGridColumn>(column - kLibColStart);
  }
  return o;
}

}  // namespace

LibraryLogModel::LibraryLogModel(QObject* parent) : QAbstractTableModel(parent) {}

LibraryLogModel::~LibraryLogModel() = default;

void LibraryLogModel::Show(std::shared_ptr<const LibraryDatabase> db, const LibraryQuery& query) {
  std::unique_ptr<LibraryHitPager> pager;
  std::vector<LibraryHitKey> keys;
  std::vector<int64_t> offline;
  if (db) {
    pager = std::make_unique<LibraryHitPager>(*db, query, order_);
    try {
      pager->Fetch(kBatchRows, keys);
      offline = db->OfflineIds();
    } catch (...) {
      Show(nullptr, {});
      throw;
    }
  }
  beginResetModel();
  db_ = std::move(db);
  query_ = query;
  pager_ = std::move(pager);
  keys_ = std::move(keys);
  offline_ = std::unordered_set<int64_t>(offline.begin(), offline.end());
  pages_.clear();
  failed_ = false;
  endResetModel();
}

void LibraryLogModel::SetUnreachable(const std::vector<std::string>& folders) {
  std::vector<std::string> under;
  for (const std::string& f : folders) under.push_back(f.ends_with('/') ? f : f + '/');
  if (under == unreachable_) return;
  unreachable_ = std::move(under);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kLibColCount - 1));
}

bool LibraryLogModel::Offline(const LibraryHit& hit) const {
  if (offline_.count(hit.RecordingId)) return true;
  return std::any_of(unreachable_.begin(), unreachable_.end(),
                     [&](const std::string& f) { return hit.Path.starts_with(f); });
}

void LibraryLogModel::sort(int column, Qt::SortOrder order) {
  order_ = OrderOf(column, order);
  try {
    Show(db_, query_);
  } catch (const SqliteError& e) {
    Failed(e.what());
  }
}

bool LibraryLogModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && pager_ && !pager_->AtEnd() && !failed_;
}

void LibraryLogModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  std::vector<LibraryHitKey> more;
  try {
    pager_->Fetch(kBatchRows, more);
  } catch (const SqliteError& e) {
    Failed(e.what());
    return;
  }
  if (more.empty()) return;
  const int first = static_cast<int>(keys_.size());
  beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
  keys_.insert(keys_.end(), more.begin(), more.end());
  endInsertRows();
}

void LibraryLogModel::Failed(const char* what) {
  failed_ = true;
  // Not from inside a view's paint or fetch: the window answers later.
  QMetaObject::invokeMethod(
      this, [this, error = QString::fromLocal8Bit(what)] { emit ReadFailed(error); },
      Qt::QueuedConnection);
}

const LibraryHit* LibraryLogModel::Hit(int row) const {
  if (!db_ || row < 0 || row >= static_cast<int>(keys_.size())) return nullptr;
  const int index = row / kPageRows;
  auto page = std::find_if(pages_.begin(), pages_.end(),
                           [index](const Page& p) { return p.Index == index; });
  if (page == pages_.end()) {
    if (failed_) return nullptr;
    const size_t first = static_cast<size_t>(index) * kPageRows;
    const size_t count = std::min(keys_.size() - first, static_cast<size_t>(kPageRows));
    std::vector<LibraryHit> hits;
    try {
      hits = ReadLibraryHits(*db_, std::span(keys_).subspan(first, count));
    } catch (const SqliteError& e) {
      const_cast<LibraryLogModel*>(this)->Failed(e.what());
      return nullptr;
    }
    if (pages_.size() < kPagesKept) {
      pages_.emplace_back();
      page = pages_.end() - 1;
    } else {
      page = std::min_element(pages_.begin(), pages_.end(),
                              [](const Page& a, const Page& b) { return a.LastUse < b.LastUse; });
    }
    page->Index = index;
    page->Hits = std::move(hits);
  }
  page->LastUse = ++useClock_;
  return &page->Hits[static_cast<size_t>(row % kPageRows)];
}

int LibraryLogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(keys_.size());
}

int LibraryLogModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kLibColCount;
}

void LibraryLogModel::ShowHeard(const LibraryHitKey& key) {
  for (Page& page : pages_)
    for (LibraryHit& hit : page.Hits)
      if (hit.RecordingId == key.RecordingId && hit.Position == key.Position) hit.Heard = true;
  if (!keys_.empty()) emit dataChanged(index(0, kLibColHeard), index(rowCount() - 1, kLibColHeard));
}

QString LibraryLogModel::WidestValue(int col) {
  switch (col) {
    case kLibColDuration: return QStringLiteral("00:00");
    case kLibColHeard: return QStringLiteral("HEARD");
    case kLibColFile:
    case kLibColFolder:
    case kLibColName: return {};
    default: break;
  }
  switch (col - kLibColStart) {
    case kLogColStart:
    case kLogColEnd: return QStringLiteral("2021/12/21 22:00:07");
    case kLogColFreq: return QStringLiteral("0446.15312");
    case kLogColLevel: return QStringLiteral("-051.7");
    case kLogColMode: return QStringLiteral("DCR/NXDN");
    case kLogColAudioStart:
    case kLogColAudioEnd: return QStringLiteral("00:00:00.215");
    default: return {};
  }
}

QString LibraryLogModel::UsualValue(int col) {
  switch (col) {
    case kLibColFile: return QStringLiteral("REC0001.wav");
    case kLibColName: return QStringLiteral("Club net");
    default:
      return col == LibraryColumnOf(kLogColVarious) ? QStringLiteral("*SLOT1 ColorCode:15")
                                                    : QString();
  }
}

int LibraryLogModel::Weight(int col) {
  switch (col) {
    case kLibColFile: return 3;
    case kLibColFolder: return 2;
    case kLibColName: return 3;
    default: return col == LibraryColumnOf(kLogColVarious) ? 6 : 0;
  }
}

QString LibraryLogModel::DurationText(const LibraryHit& hit) {
  const int64_t seconds = std::max<int64_t>(0, (hit.EndPos - hit.StartPos) / kBytesPerSecond);
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString LibraryLogModel::FolderOf(const std::string& path) const {
  const QString p = QFile::decodeName(QByteArray::fromStdString(path));
  QString best;
  for (const QString& f : folders_)
    if ((p.startsWith(f + QLatin1Char('/')) || p == f) && f.size() > best.size()) best = f;
  if (best.isEmpty()) best = p.left(std::max<qsizetype>(0, p.lastIndexOf(QLatin1Char('/'))));
  return best;
}

QVariant LibraryLogModel::data(const QModelIndex& index, int role) const {
  const int col = index.column();
  const bool tip = role == Qt::ToolTipRole && (col == kLibColFile || col == kLibColFolder);
  const bool grey = role == Qt::ForegroundRole;
  if (role != Qt::DisplayRole && !tip && !grey) return {};
  const LibraryHit* hit = Hit(index.row());
  if (!hit) return {};
  if (grey) {
    if (!Offline(*hit)) return {};
    return QColor(Qt::gray);
  }
  // Paths keep their bytes (LibraryHit::Path); on screen a name that is
  // not in the system's encoding shows replacement characters.
  if (tip && col == kLibColFolder) return FolderOf(hit->Path);
  if (tip) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(hit->Path));
    return Offline(*hit) ? path + QStringLiteral(" (offline)") : path;
  }
  if (col == kLibColFile) {
    const size_t slash = hit->Path.rfind('/');
    return QFile::decodeName(QByteArray::fromStdString(hit->Path.substr(slash + 1)));
  }
  if (col == kLibColDuration) return DurationText(*hit);
  if (col == kLibColName) return QString::fromUtf8(hit->Name);
  if (col == kLibColHeard) return hit->Heard ? QString(QChar(0x2713)) : QString();
  if (col == kLibColFolder) {
    const QString folder = FolderOf(hit->Path);
    return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
  }
  // Log texts are bytes shown as U+0000..U+00FF, as in the main window.
  return QString::fromLatin1(hit->Cells[static_cast<size_t>(col - kLibColStart)]);
}

QVariant LibraryLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section == kLibColFile) return QStringLiteral("FILE");
  if (section == kLibColDuration) return QStringLiteral("DURATION");
  if (section == kLibColFolder) return QStringLiteral("FOLDER");
  if (section == kLibColHeard) return QStringLiteral("HEARD");
  if (section == kLibColName) return QStringLiteral("NAME");
  if (section > kLibColFile && section < kLibColDuration)
    return QString::fromLatin1(kLogGridHeaders[section - kLibColStart]);
  return {};
}

}  // namespace mv
