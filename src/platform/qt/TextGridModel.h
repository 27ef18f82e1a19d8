#pragma once
// Table model over the cells of a text grid. Row 0 of the cells is the
// fixed header row when the grid has one: it is not a model row but the
// horizontal header's texts, so it never scrolls away and is never selected.
//
// Texts are converted on demand only, one visible cell at a time; the row
// count is taken once per reset so that the view and the model agree even
// while the cells grow inside a bulk update.
#include <QAbstractTableModel>

#include "platform/GridCells.h"

namespace mv {

class TextGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // fixedRows is 0 or 1.
  TextGridModel(GridCells& cells, int fixedRows, QObject* parent = nullptr);

  int FixedRows() const { return fixedRows_; }

  // One model reset that re-reads the row count of the cells.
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
  int ShownRows() const;

  GridCells& cells_;
  int fixedRows_;
  int rows_ = 0;  // model rows as of the last reset
};

}  // namespace mv
