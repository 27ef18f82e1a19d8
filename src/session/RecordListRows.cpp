#include "session/RecordListRows.h"

#include "rawview/RawGridText.h"
#include "session/RecordingSession.h"

namespace mv {

int RecordListRows::ColumnCount() const { return kRawGridColumns; }

int RecordListRows::RowCount() const { return session_.RawCount(); }

std::string RecordListRows::Title(int col) const { return kRawGridTitles[col]; }

std::vector<std::string> RecordListRows::RowTexts(int row) const {
  const RecordRowTexts texts = RecordRowCells(session_.RawData(row));
  return {texts.begin(), texts.end()};
}

}  // namespace mv
