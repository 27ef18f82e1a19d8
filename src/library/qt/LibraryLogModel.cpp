#include "library/qt/LibraryLogModel.h"

#include <QFile>
#include <algorithm>

#include "library/SqliteError.h"

namespace mv {
namespace {

LibraryOrder OrderOf(int column, Qt::SortOrder order) {
  LibraryOrder o;
  o.Descending = order == Qt::DescendingOrder;
  if (column == kLibColFile) {
    o.By = LibrarySortBy::Path;
  } else if (column > kLibColFile && column < kLibColCount) {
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
  if (db) {
    pager = std::make_unique<LibraryHitPager>(*db, query, order_);
    try {
      pager->Fetch(kBatchRows, keys);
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
  pages_.clear();
  failed_ = false;
  endResetModel();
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

QVariant LibraryLogModel::data(const QModelIndex& index, int role) const {
  const int col = index.column();
  const bool tip = role == Qt::ToolTipRole && col == kLibColFile;
  if (role != Qt::DisplayRole && !tip) return {};
  const LibraryHit* hit = Hit(index.row());
  if (!hit) return {};
  // Paths keep their bytes (LibraryHit::Path); on screen a name that is
  // not in the system's encoding shows replacement characters.
  if (tip) return QFile::decodeName(QByteArray::fromStdString(hit->Path));
  if (col == kLibColFile) {
    const size_t slash = hit->Path.rfind('/');
    return QFile::decodeName(QByteArray::fromStdString(hit->Path.substr(slash + 1)));
  }
  // Log texts are bytes shown as U+0000..U+00FF, as in the main window.
  return QString::fromLatin1(hit->Cells[static_cast<size_t>(col - kLibColStart)]);
}

QVariant LibraryLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section == kLibColFile) return QStringLiteral("FILE");
  if (section > kLibColFile && section < kLibColCount)
    return QString::fromLatin1(kLogGridHeaders[section - kLibColStart]);
  return {};
}

}  // namespace mv
