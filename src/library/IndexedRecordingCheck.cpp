#include "library/IndexedRecordingCheck.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/DateTime.h"
#include "recording/ChannelScanner.h"
#include "recording/EventDecoder.h"
#include "sys/FileRead.h"
#include "sys/FileStatus.h"

namespace mv {
namespace {

// The event record a log begins with, with a sample to spare either side.
constexpr size_t kRecordBytes = 2 * (ChannelScanner::kEventLength + 2);

IndexedRecordingCheck Fails(IndexedRecordingState state, const LibraryHit& hit,
                            const std::string& why) {
  return {state, hit.Path + ": " + why};
}

// The time of the event record that begins at `position` in `bytes` (read
// from that offset on); nothing when no event record begins there.
std::optional<double> EventTimeAt(const std::vector<uint8_t>& bytes, int64_t position) {
  ChannelScanner scanner;
  std::optional<double> time;
  scanner.Start();
  scanner.Feed(bytes.data(), position, static_cast<int64_t>(bytes.size()), [&] {
    if (scanner.DataPosition == position && scanner.DataBuf[0] == '-' &&
        scanner.DataBuf[1] == '-') {
      try {
        time = EventData2RawData(scanner.DataBuf, position).Time;
      } catch (const ConvertError&) {
      }
    }
    return false;  // only the first record counts
  });
  return time;
}

}  // namespace

IndexedRecordingCheck CheckIndexedRecording(const LibraryHit& hit) {
  PathFacts facts;
  if (const int error = StatPath(hit.Path, facts))
    return Fails(IndexedRecordingState::Unreadable, hit, std::strerror(error));
  if (facts.Kind != PathKind::File)
    return Fails(IndexedRecordingState::Unreadable, hit, "not a regular file");
  if (facts.Size < hit.RecordingSize)
    return Fails(IndexedRecordingState::Cut, hit,
                 "cut short since it was indexed (" + std::to_string(facts.Size) + " of " +
                     std::to_string(hit.RecordingSize) + " bytes); index it again");
  if (facts.Size != hit.RecordingSize || facts.MtimeNs != hit.RecordingMtimeNs)
    return Fails(IndexedRecordingState::Changed, hit,
                 "changed since it was indexed; index it again");
  std::vector<uint8_t> bytes;
  std::vector<size_t> counts;
  std::string error;
  if (!ReadFilePieces(hit.Path, {{hit.StartPos, kRecordBytes}}, bytes, counts, error))
    return {IndexedRecordingState::Unreadable, error};
  const std::optional<double> time = EventTimeAt(bytes, hit.StartPos);
  if (!time || *time != hit.StartTime)
    return Fails(IndexedRecordingState::Replaced, hit,
                 "not the recording that was indexed (the log at " + hit.Cells[kLogColStart] +
                     " is not where it was); index it again");
  return {IndexedRecordingState::Same, {}};
}

}  // namespace mv
