#pragma once
// Table model over rows of texts (TableRows): the column titles are the
// horizontal header's texts, so they never scroll away and are never
// selected.
//
// Texts are made on demand only, for the rows the view paints; the row
// count is taken once per reset so that the view and the model agree even
// while the rows behind it change inside a bulk update.
#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "platform/TableRows.h"

namespace mv {

class TextGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  TextGridModel(const TableRows& rows, QObject* parent = nullptr);

  // One model reset that re-reads the row count of the rows.
  void Reset();

  // A byte string shown as characters U+0000..U+00FF, zero bytes kept.
  static QString ToDisplay(const std::string& text);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const std::vector<std::string>& Row(int row) const;

  const TableRows& rows_;
  int rowCount_ = 0;  // model rows as of the last reset
  // The row whose texts were made last: a row's cells are painted one
  // after another.
  mutable int cachedRow_ = -1;
  mutable std::vector<std::string> cached_;
};

}  // namespace mv
