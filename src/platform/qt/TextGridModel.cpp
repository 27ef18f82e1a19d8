#include "platform/qt/TextGridModel.h"

namespace mv {

TextGridModel::TextGridModel(const TableRows& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), rowCount_(rows.RowCount()) {}

void TextGridModel::Reset() {
  beginResetModel();
  rowCount_ = rows_.RowCount();
  cachedRow_ = -1;
  endResetModel();
}

QString TextGridModel::ToDisplay(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

int TextGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rowCount_;
}

int TextGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_.ColumnCount();
}

const std::vector<std::string>& TextGridModel::Row(int row) const {
  if (row != cachedRow_) {
    cached_ = rows_.RowTexts(row);
    cachedRow_ = row;
  }
  return cached_;
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
  // Rows beyond those the rows have now wait for the next reset.
  if (!index.isValid() || index.row() >= rows_.RowCount()) return {};
  if (role == Qt::ToolTipRole) return ToDisplay(rows_.CellNote(index.row(), index.column()));
  if (role != Qt::DisplayRole) return {};
  const std::vector<std::string>& row = Row(index.row());
  const auto col = static_cast<size_t>(index.column());
  return col < row.size() ? ToDisplay(row[col]) : QString();
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const std::string title = rows_.Title(section);
      if (title.empty()) return {};
      return ToDisplay(title);
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
  }
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace mv
