#include "library/RecordingReader.h"

#include <utility>

#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "platform/DateTime.h"
#include "rawview/RawGridText.h"
#include "recording/Container.h"
#include "recording/RawInfo.h"
#include "sys/RecordingInput.h"

namespace mv {
namespace {

// The session's message boxes: the first message is the one the index keeps.
struct CollectingUi : SessionUi {
  std::string first;
  void ShowMessage(const std::string& text) override { Keep(text); }
  void ShowError(const std::string& text) override { Keep(text); }
  void Keep(const std::string& text) {
    if (first.empty()) first = text;
  }
};

void TakeLogs(const RecordingSession& session, IndexedRecording& out) {
  const GridCells& grid = session.LogGrid();
  out.Logs.reserve(static_cast<size_t>(session.LogDispCount()));
  for (int row = 1; row <= session.LogDispCount(); ++row) {
    IndexedLog log;
    log.Position = grid.Object(row);
    for (int col = 0; col < kLogGridColCount; ++col) log.Cells[col] = grid.Cell(col, row);
    log.Log = session.LogInfo(log.Position);
    log.ModeBox = ModeFilterIndex(log.Log.RxMode);
    out.Logs.push_back(std::move(log));
  }
}

void TakeRecords(const RecordingSession& session, IndexedRecording& out) {
  const GridCells& raw = session.RawGrid();
  std::optional<double> lastEvent;
  for (int i = 0; i < session.RawCount(); ++i) {
    const TRawInfo& r = session.RawData(i);
    if (r.DataType == kEventRecordType && r.Time != 0) {
      if (!out.FirstTime) out.FirstTime = r.Time;
      out.LastTime = r.Time;
      lastEvent = r.Time;
    }
    if (r.DataType != kHuzuiTypeD4) continue;
    IndexedBeacon b;
    b.RecordIndex = i;
    b.BytePosition = r.Position;
    b.Time = lastEvent;
    b.TimingText = raw.Cell(kRawColTiming, i + 1);
    b.PositionText = raw.Cell(kRawColPosition, i + 1);
    b.MessageHex = r.Info1;
    b.Identity = r.Info2;
    b.PositionInfo = r.Info3;
    const BeaconDetails details = DecodeBeaconDetails(r.Info1);
    b.HexId = details.hexId;
    b.CountryName = details.countryName;
    b.ProtocolName = details.protocolName;
    b.DetailsCsv = BeaconCsvLine(b.TimingText, b.PositionText, details);
    out.Beacons.push_back(std::move(b));
  }
}

}  // namespace

IndexedRecording ReadRecordingForIndex(RecordingSession& session, const FoundFile& file) {
  IndexedRecording out;
  out.File = file;
  const FormatSettings& fs = GlobalFormatSettings();
  out.Separators = {fs.DateSeparator, fs.TimeSeparator};
  session.SetFilter(LogFilter{});

  // The companion's reader: the samples come a block at a time by pread
  // (no mapping that a file cut meanwhile could turn into a crash), and a
  // file that changed while it was read is told apart.
  RecordingInput input(ContainerHeaderComplete);
  if (!input.Open(file.Path, {.accept = RecordingInput::Accept::RegularFilesOnly})) {
    out.Status = RecordingStatus::Refused;
    out.Message = input.Error();
    return out;
  }
  CollectingUi ui;
  std::string readError;
  ByteBuffer view = input.TakeView();
  {
    const ContainerInfo c = WalkContainer(view.data(), view.size());
    if (c.status == ContainerInfo::Status::Ok)
      out.DurationSeconds = static_cast<double>(c.DataEnd - c.DataStart) / kBytesPerSecond;
  }
  const ScanOutcome outcome = session.OpenRecording(file.Path, std::move(view), ui, input.Blocks());
  readError = input.Error();
  if (readError.empty() && !input.Unchanged()) readError = input.Error();

  if (!readError.empty()) {
    // The companion writes nothing for a file it could not read through,
    // and the index keeps nothing of it either.
    out.Status = RecordingStatus::Stopped;
    out.Message = readError;
  } else {
    switch (outcome) {
      case ScanOutcome::Refused: out.Status = RecordingStatus::Refused; break;
      case ScanOutcome::Failed: out.Status = RecordingStatus::Stopped; break;
      case ScanOutcome::Completed:
        // "Over": the table filled before the end of the recording.
        out.Status = ui.first.empty() ? RecordingStatus::Read : RecordingStatus::Stopped;
        break;
    }
    out.Message = ui.first;
    out.SuggestedName = session.RenameFileEdit();
    out.RecordCount = session.RawCount();
    out.LogCount = session.LogCount();
    out.SqSkip = session.SQSkipFlag();
    TakeLogs(session, out);
    TakeRecords(session, out);
  }

  // Lets go of the file's mapping and the tables' texts.
  CollectingUi quiet;
  session.OpenRecording(std::string(), ByteBuffer(), quiet);
  return out;
}

const char* RecordingStatusWord(RecordingStatus status) {
  switch (status) {
    case RecordingStatus::Read: return "read";
    case RecordingStatus::Refused: return "refused";
    case RecordingStatus::Stopped: return "stopped";
  }
  return "";
}

std::optional<RecordingStatus> RecordingStatusFromWord(std::string_view word) {
  for (RecordingStatus s :
       {RecordingStatus::Read, RecordingStatus::Refused, RecordingStatus::Stopped})
    if (word == RecordingStatusWord(s)) return s;
  return std::nullopt;
}

}  // namespace mv
