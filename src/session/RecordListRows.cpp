#include "session/RecordListRows.h"

#include "beacon/BeaconDetails.h"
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

void RecordListRows::AppendJoinedRow(int row, std::string& out) const {
  const RecordRowTexts texts = RecordRowCells(session_.RawData(row));
  AppendJoined(texts.data(), texts.size(), out);
}

}  // namespace mv

namespace mv {

std::string RecordListRows::CellNote(int row, int col) const {
  const TRawInfo& raw = session_.RawData(row);
  if (col != kRawColInfo3 || raw.DataType != kHuzuiTypeD4 || raw.Info3.rfind("POS:", 0) != 0)
    return {};
  // The position text reads the position bits as they stand, default
  // values included; the beacon panel reads the message and may find no
  // position there.
  const BeaconDetails details = DecodeBeaconDetails(raw.Info1);
  if (details.position.present) return {};
  const std::string why =
      details.position.note.empty() ? std::string("no position") : details.position.note;
  return why + ": the beacon sent no position; the text is what its position bits read as";
}

}  // namespace mv
