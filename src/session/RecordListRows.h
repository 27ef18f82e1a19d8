#pragma once
// The record window's rows: one per record of the open recording, each
// row's texts made from its record when asked for.
#include "platform/TableRows.h"

namespace mv {

class RecordingSession;

class RecordListRows : public TableRows {
 public:
  explicit RecordListRows(const RecordingSession& session) : session_(session) {}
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
