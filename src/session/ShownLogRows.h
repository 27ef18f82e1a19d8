#pragma once
// The main grid's rows: the logs the filters let through, in table order,
// each row's texts made from its log when asked for.
#include "platform/TableRows.h"

namespace mv {

class RecordingSession;

class ShownLogRows : public TableRows {
 public:
  explicit ShownLogRows(const RecordingSession& session) : session_(session) {}
  int ColumnCount() const override;
  int RowCount() const override;
  std::string Title(int col) const override;
  std::vector<std::string> RowTexts(int row) const override;
  void AppendJoinedRow(int row, std::string& out) const override;
  std::string CellNote(int row, int col) const override;

 private:
  const RecordingSession& session_;
};

}  // namespace mv
