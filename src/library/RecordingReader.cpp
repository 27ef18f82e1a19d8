#include "library/RecordingReader.h"

#include <cstdio>
#include <utility>

#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "platform/DateTime.h"
#include "rawview/RawGridText.h"
#include "recording/Container.h"
#include "recording/RawInfo.h"
#include "session/OpenRecordingFile.h"
#include "sys/RecordingInput.h"
#include "view/LogGridText.h"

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

// "12.3 s" of sound at the recording's 76,800 bytes a second.
std::string SecondsOfSound(int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(bytes) / kBytesPerSecond);
  return text;
}

void TakeLogs(const RecordingSession& session, IndexedRecording& out) {
  out.Logs.reserve(session.ShownLogs().size());
  for (const int position : session.ShownLogs()) {
    IndexedLog log;
    log.Position = position;
    log.Log = session.LogInfo(position);
    log.Cells = LogRowCells(log.Log, session.SQSkipFlag());
    log.ModeBox = ModeFilterIndex(log.Log.RxMode);
    out.Logs.push_back(std::move(log));
  }
}

void TakeRecords(const RecordingSession& session, IndexedRecording& out) {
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
    RecordRowTexts row = RecordRowCells(r);
    b.TimingText = std::move(row[kRawColTiming]);
    b.PositionText = std::move(row[kRawColPosition]);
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
  // The index holds every record and log of a recording, however many:
  // a search must find the log past the window's 2,001 as well.
  session.SetReadWhole(true);

  // The companion's reader: the samples come a block at a time by pread
  // (no mapping that a file cut meanwhile could turn into a crash), and a
  // file that changed while it was read is told apart.
  // A pipe or a device that took a recording's place is refused, never
  // waited on.
  RecordingInput input(ContainerHeaderComplete);
  CollectingUi ui;
  OpenOptions options;
  options.RegularFilesOnly = true;
  const OpenResult opened = OpenRecordingFile(file.Path, input, session, ui, options);
  if (opened.Outcome == OpenOutcome::Unreadable) {
    out.Status = RecordingStatus::Refused;
    out.Problem = RecordingProblem::Refused;
    out.Message = opened.Error;
    return out;
  }
  {
    const ByteBuffer& view = session.WavStream();
    const ContainerInfo c = WalkContainer(view.data(), view.size());
    if (c.status == ContainerInfo::Status::Ok)
      out.DurationSeconds = static_cast<double>(c.DataEnd - c.DataStart) / kBytesPerSecond;
  }
  const std::string& readError = opened.Error;

  if (!readError.empty()) {
    // The companion writes nothing for a file it could not read through,
    // and the index keeps nothing of it either.
    out.Status = RecordingStatus::Stopped;
    out.Problem = opened.Outcome == OpenOutcome::FileChanged ? RecordingProblem::ChangedWhileRead
                                                             : RecordingProblem::StoppedEarly;
    out.Message = readError;
  } else {
    switch (opened.Outcome) {
      case OpenOutcome::Refused:
        out.Status = RecordingStatus::Refused;
        out.Problem = RecordingProblem::Refused;
        break;
      case OpenOutcome::FailedOnDate:
      case OpenOutcome::RecordTableFull:  // "Over": not read to its end
      case OpenOutcome::Unreadable:
        out.Status = RecordingStatus::Stopped;
        out.Problem = RecordingProblem::StoppedEarly;
        break;
      case OpenOutcome::FileChanged:
        out.Status = RecordingStatus::Stopped;
        out.Problem = RecordingProblem::ChangedWhileRead;
        break;
      case OpenOutcome::Completed: out.Status = RecordingStatus::Read; break;
      case OpenOutcome::LogTableFull:
        out.Status = RecordingStatus::Read;
        out.Problem = RecordingProblem::LogTableFull;
        break;
    }
    out.Message = ui.first;
    // Every record read, but the sound stops before its header says: a card
    // that filled or a copy that stopped. Listed, for the logs at its end may
    // be missing.
    if (out.Status == RecordingStatus::Read && out.Problem == RecordingProblem::None &&
        session.MissingAudioBytes() > 0) {
      out.Problem = RecordingProblem::CutShort;
      out.Message = SecondsOfSound(session.MissingAudioBytes()) +
                    " of the sound its header declares are missing";
    }
    // Read through without a word, yet nothing in it: a song or any other
    // WAV that is not the receiver's, listed apart from the recordings read.
    if (out.Status == RecordingStatus::Read && session.RawCount() == 0) {
      out.Status = RecordingStatus::NoRecords;
      out.Problem = RecordingProblem::Refused;
      out.Message = RecordingStatusWord(RecordingStatus::NoRecords);
    }
    out.SuggestedName = session.SuggestedName();
    out.RecordCount = session.RawCount();
    out.LogCount = session.LogCount();
    out.SqSkip = session.SQSkipFlag();
    TakeLogs(session, out);
    TakeRecords(session, out);
  }

  // Lets go of the file's bytes and the tables' texts.
  session.Close();
  return out;
}

const char* RecordingStatusWord(RecordingStatus status) {
  switch (status) {
    case RecordingStatus::Read: return "read";
    case RecordingStatus::Refused: return "refused";
    case RecordingStatus::Stopped: return "stopped";
    case RecordingStatus::NoRecords: return "no records";
  }
  return "";
}

const char* RecordingProblemWord(RecordingProblem problem) {
  switch (problem) {
    case RecordingProblem::None: return "";
    case RecordingProblem::Refused: return "refused";
    case RecordingProblem::StoppedEarly: return "stopped early";
    case RecordingProblem::LogTableFull: return "log table full";
    case RecordingProblem::ChangedWhileRead: return "changed while read";
    case RecordingProblem::CutShort: return "cut short";
  }
  return "";
}

RecordingProblem RecordingProblemFromValue(int64_t value) {
  return value > 0 && value < kRecordingProblemCount ? static_cast<RecordingProblem>(value)
                                                     : RecordingProblem::None;
}

std::optional<RecordingStatus> RecordingStatusFromWord(std::string_view word) {
  for (RecordingStatus s : {RecordingStatus::Read, RecordingStatus::Refused,
                            RecordingStatus::Stopped, RecordingStatus::NoRecords})
    if (word == RecordingStatusWord(s)) return s;
  return std::nullopt;
}

}  // namespace mv
