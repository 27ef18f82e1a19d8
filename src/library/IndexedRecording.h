#pragma once
// What one reading of a recording gives the index: the file as found, how
// the reading went, the log grid rows and the beacon messages. A worker
// builds it from its own session; only the writer stores it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logs/LogInfo.h"
#include "view/LogGridText.h"

namespace mv {

// A recording file found under the library's paths.
struct FoundFile {
  std::string Path;  // absolute, without "." or ".." parts
  int64_t Size = 0;
  int64_t MtimeNs = 0;  // modification time, nanoseconds since 1970
};

enum class RecordingStatus {
  Read,       // read to its end
  Refused,    // not a recording, or the file could not be opened
  Stopped,    // reading ended early: a date error, a full table, a read error
  NoRecords,  // a WAV read to its end without a single record: not the receiver's
};

// Why a recording was not read through as it should be: what the window's
// list of problems and the companion name. Stored as its number (the
// index's recordings.problem), so the values never change.
enum class RecordingProblem {
  None = 0,
  Refused = 1,           // not a recording, or it could not be opened
  StoppedEarly = 2,      // a date error or a read error ended the reading
  LogTableFull = 3,      // read to its end, but logs found no room in the table
  ChangedWhileRead = 4,  // the file changed or was cut while it was read
  CutShort = 5,          // read to its end, but the end came before the sound its header declares
};
constexpr int kRecordingProblemCount = 6;

// "refused", "stopped early", "log table full", "changed while read", "cut
// short"; empty for None.
const char* RecordingProblemWord(RecordingProblem problem);
// The problem stored as `value`; None for a value no version wrote.
RecordingProblem RecordingProblemFromValue(int64_t value);

// The status word ("read", "refused", "stopped", "no records"). The index
// stores NoRecords as "refused" with the message "no records": its status
// column admits only the first three, and libraries stay readable by every
// version of the program.
const char* RecordingStatusWord(RecordingStatus status);
std::optional<RecordingStatus> RecordingStatusFromWord(std::string_view word);

// One row of the log grid of an unfiltered open: its cells and the log.
struct IndexedLog {
  int Position = 0;  // index in the log table, which is the grid order
  std::array<std::string, kLogGridColCount> Cells;
  TLogInfo Log;
  int ModeBox = -1;  // ModeFilterIndex(Log.RxMode)
};

// One beacon message (a D4 record).
struct IndexedBeacon {
  int RecordIndex = 0;  // row in the record list, from 0
  int64_t BytePosition = 0;
  std::optional<double> Time;  // of the event record before it
  std::string TimingText, PositionText;
  std::string MessageHex, Identity, PositionInfo;  // the record's texts
  std::string HexId, CountryName, ProtocolName;
  std::string DetailsCsv;  // BeaconCsvLine
};

struct IndexedRecording {
  FoundFile File;
  RecordingStatus Status = RecordingStatus::Read;
  RecordingProblem Problem = RecordingProblem::None;
  std::string Message;  // what the session said; empty when read cleanly
  std::string SuggestedName;
  std::optional<double> FirstTime, LastTime;  // first and last event record
  double DurationSeconds = 0;                 // of the samples
  int RecordCount = 0;
  int LogCount = 0;
  bool SqSkip = false;     // the END column was computed from positions
  std::string Separators;  // date and time separators the texts were made with
  std::vector<IndexedLog> Logs;
  std::vector<IndexedBeacon> Beacons;
};

}  // namespace mv
