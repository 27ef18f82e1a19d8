#include "session/ShownLogRows.h"

#include "session/RecordingSession.h"
#include "view/LogGridText.h"

namespace mv {

int ShownLogRows::ColumnCount() const { return kLogGridColCount; }

int ShownLogRows::RowCount() const { return session_.ShownLogCount(); }

std::string ShownLogRows::Title(int col) const { return kLogGridHeaders[col]; }

std::vector<std::string> ShownLogRows::RowTexts(int row) const {
  const LogRowTexts texts = LogRowCells(
      session_.LogInfo(session_.ShownLogs()[static_cast<size_t>(row)]), session_.SQSkipFlag());
  return {texts.begin(), texts.end()};
}

void ShownLogRows::AppendJoinedRow(int row, std::string& out) const {
  const LogRowTexts texts = LogRowCells(
      session_.LogInfo(session_.ShownLogs()[static_cast<size_t>(row)]), session_.SQSkipFlag());
  AppendJoined(texts.data(), texts.size(), out);
}

}  // namespace mv

namespace mv {

std::string ShownLogRows::CellNote(int row, int col) const {
  if (col != kLogColVarious) return {};
  // The first log's text begins with "Rec Start" and the first record's
  // text follows without a break, as the receiver's own list shows it; the
  // tooltip shows the parts apart.
  const std::string text = RowTexts(row)[static_cast<size_t>(col)];
  const std::string start = "Rec Start";
  if (text.rfind(start, 0) != 0 || text.size() == start.size()) return {};
  return start + " | " + text.substr(start.size());
}

}  // namespace mv
