#include "library/LogClip.h"

#include <algorithm>

#include "output/PartWav.h"
#include "recording/Container.h"
#include "sys/FileRead.h"

namespace mv {
namespace {

// Enough for the header of every recording the receiver writes, and of a
// WAV with a few chunks of its own before "data".
constexpr size_t kHeaderBytes = 64 * 1024;

}  // namespace

LogClip ReadLogClip(const std::string& path, int64_t startPos, int64_t endPos) {
  LogClip clip;
  std::vector<uint8_t> bytes;
  std::vector<size_t> counts;
  const int64_t wanted = endPos > startPos && startPos >= 0 ? endPos - startPos : 0;
  const std::vector<FilePiece> pieces = {{0, kHeaderBytes},
                                         {startPos, static_cast<size_t>(wanted)}};
  if (!ReadFilePieces(path, pieces, bytes, counts, clip.Error)) {
    clip.Outcome = LogClipOutcome::Unreadable;
    return clip;
  }
  const size_t head = counts[0];
  const ContainerInfo c = WalkContainer(bytes.data(), head);
  if (c.status != ContainerInfo::Status::Ok || c.DataStart > static_cast<int64_t>(head) ||
      startPos < c.DataStart)
    return clip;
  // The header, then the log's bytes where the sound begins: the segment
  // of that stand-in is the segment of the file.
  const auto dataStart = static_cast<size_t>(c.DataStart);
  std::vector<uint8_t> standIn(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(dataStart));
  standIn.insert(standIn.end(), bytes.begin() + static_cast<ptrdiff_t>(head), bytes.end());
  clip.DataSize =
      PartWav_Build(standIn.data(), standIn.size(), c.DataStart, c.DataStart + wanted, clip.Image);
  if (clip.DataSize == kPartWavNoImage) {
    clip.Image.clear();
    return clip;
  }
  clip.DataStart = dataStart;
  clip.Outcome = LogClipOutcome::Made;
  return clip;
}

LogClipPlan PlanLogClip(const std::string& path, int64_t startPos, int64_t endPos) {
  LogClipPlan plan;
  std::vector<uint8_t> head;
  std::vector<size_t> counts;
  uint64_t size = 0;
  if (!ReadFilePieces(path, {{0, kHeaderBytes}}, head, counts, plan.Error, &size)) {
    plan.Outcome = LogClipOutcome::Unreadable;
    return plan;
  }
  const ContainerInfo c = WalkContainer(head.data(), head.size());
  if (c.status != ContainerInfo::Status::Ok || c.DataStart > static_cast<int64_t>(head.size()) ||
      startPos < c.DataStart)
    return plan;
  // As ReadLogClip's stand-in: the header, then what the file holds of the
  // log's bytes.
  const uint64_t wanted = endPos > startPos ? uint64_t(endPos) - uint64_t(startPos) : 0;
  const uint64_t present = uint64_t(startPos) < size ? size - uint64_t(startPos) : 0;
  const uint64_t copied = std::min(wanted, present);
  plan.DataSize =
      PartWav_Head(head.data(), static_cast<size_t>(c.DataStart), wanted, copied, plan.Head);
  if (plan.DataSize == kPartWavNoImage) {
    plan.Head.clear();
    return plan;
  }
  plan.CopyFrom = startPos;
  plan.CopyCount = copied;
  plan.Outcome = LogClipOutcome::Made;
  return plan;
}

}  // namespace mv
