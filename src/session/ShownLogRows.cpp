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

}  // namespace mv
