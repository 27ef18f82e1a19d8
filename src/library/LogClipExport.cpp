#include "library/LogClipExport.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "library/IndexedRecordingCheck.h"
#include "platform/DateTime.h"
#include "sys/FileRead.h"
#include "sys/FileRename.h"
#include "sys/FileResult.h"
#include "sys/FileSwap.h"

namespace mv {
namespace {

void WriteLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

std::string Problem(const LibraryHit& hit, LogClipOutcome outcome, const std::string& error) {
  if (outcome == LogClipOutcome::Unreadable) return error;
  return hit.Path + ": no sound could be read for the log at " + hit.Cells[kLogColStart];
}

// `count` bytes of the recording at `path` from `from`, handed to `put` a
// piece at a time. A recording that gives fewer than its header and size
// promised a moment ago changed meanwhile: `changed` says so, and the
// output is not kept (its sizes would lie).
bool PutSound(const std::string& path, int64_t from, uint64_t count, const ChunkSink& put,
              std::string& changed) {
  uint64_t handed = 0;
  std::string error;
  if (!ReadFileRange(path, from, count, put, handed, error)) {
    if (!error.empty()) changed = error;
    return false;
  }
  if (handed < count) {
    changed = FileFailure("Cannot read file", path, "the file changed while it was read").Error;
    return false;
  }
  return true;
}

// Each hit's recording checked before its sound is cut: one that is no
// longer the recording indexed is named once, and none of its logs is cut.
class IndexedRecordingGate {
 public:
  bool Admits(const LibraryHit& hit, std::vector<std::string>& problems) {
    if (refused_.count(hit.RecordingId)) return false;
    IndexedRecordingCheck check = CheckIndexedRecording(hit);
    // One that cannot be read at all is told log by log by the reading
    // itself, as it always was.
    if (check.State == IndexedRecordingState::Same ||
        check.State == IndexedRecordingState::Unreadable)
      return true;
    refused_.insert(hit.RecordingId);
    problems.push_back(std::move(check.Error));
    return false;
  }

 private:
  std::set<int64_t> refused_;
};

std::string WithNumber(const std::string& name, int n) {
  if (n < 2) return name;
  return name.substr(0, name.size() - 4) + " (" + std::to_string(n) + ").wav";
}

}  // namespace

std::string ClipFileName(const LibraryHit& hit) {
  std::string name = FormatDateTime("yyyy-mm-dd hh-nn-ss", hit.StartTime);
  std::string freq = hit.Cells[kLogColFreq];
  if (!freq.empty()) name += ' ' + freq;
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) c = '_';
  return name + ".wav";
}

std::string ExportNameFor(const std::vector<LibraryHit>& hits, const std::string& what,
                          const std::string& extension) {
  if (hits.empty()) return what + extension;
  const auto [first, last] = std::minmax_element(
      hits.begin(), hits.end(),
      [](const LibraryHit& a, const LibraryHit& b) { return a.StartTime < b.StartTime; });
  const std::string from = FormatDateTime("yyyy-mm-dd", first->StartTime);
  const std::string to = FormatDateTime("yyyy-mm-dd", last->StartTime);
  return what + ' ' + from + (to == from ? "" : " to " + to) + extension;
}

ClipExportResult WriteLogClips(const std::vector<LibraryHit>& hits, const std::string& folder) {
  ClipExportResult result;
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + '/';
  IndexedRecordingGate gate;
  for (const LibraryHit& hit : hits) {
    if (!gate.Admits(hit, result.Problems)) continue;
    const LogClipPlan clip = PlanLogClip(hit.Path, hit.StartPos, hit.EndPos);
    if (clip.Outcome != LogClipOutcome::Made) {
      result.Problems.push_back(Problem(hit, clip.Outcome, clip.Error));
      continue;
    }
    // Written whole under a hidden name of its own first, made by this
    // write alone (a link or a file planted at a name we could guess is
    // never written through), then given its name by a rename that never
    // replaces: a file of that name made meanwhile stays.
    const std::string name = ClipFileName(hit);
    std::string part = base + "." + name + ".XXXXXX";
    std::string changed;
    const int written = WriteUniqueFileStreamed(part, [&](const ChunkSink& put) {
      return put(clip.Head) && PutSound(hit.Path, clip.CopyFrom, clip.CopyCount, put, changed);
    });
    if (!changed.empty()) {
      result.Problems.push_back(changed);
      continue;
    }
    if (written != 0) {
      result.Problems.push_back(FileFailure("Cannot create file", base + name, written).Error);
      continue;
    }
    bool named = false;
    std::string error;
    for (int n = 1; n < 10000 && !named; ++n) {
      const std::string candidate = WithNumber(name, n);
      if (NameExists(base + candidate)) continue;
      const FileResult renamed = RenameNoReplace(part, candidate);
      if (renamed.Ok) {
        named = true;
        result.Written.push_back(base + candidate);
      } else if (!NameExists(base + candidate)) {
        error = renamed.Error;
        break;
      }
    }
    if (!named) {
      RemoveName(part);
      result.Problems.push_back(error.empty() ? base + name + ": no free name" : error);
    }
  }
  return result;
}

JoinedLogClips::JoinedLogClips(const std::vector<LibraryHit>& hits, uint64_t maxRiffSize) {
  IndexedRecordingGate gate;
  uint64_t data = 0;
  for (const LibraryHit& hit : hits) {
    if (!gate.Admits(hit, problems_)) continue;
    LogClipPlan clip = PlanLogClip(hit.Path, hit.StartPos, hit.EndPos);
    if (clip.Outcome != LogClipOutcome::Made) {
      problems_.push_back(Problem(hit, clip.Outcome, clip.Error));
      continue;
    }
    const auto sound = static_cast<uint64_t>(clip.DataSize & ~int64_t{1});
    const uint64_t head = clips_.empty() ? clip.Head.size() : head_.size();
    const uint64_t more = sound + (clips_.empty() ? 0 : uint64_t(kJoinedSilenceBytes));
    // The RIFF size is 32 bits: the logs past 4 GiB are left out and said.
    if (head + data + more - 8 > maxRiffSize) {
      problems_.push_back(hit.Path + ": the logs from " + hit.Cells[kLogColStart] +
                          " on are left out: the joined sound would pass 4 GiB, the most a WAV "
                          "file holds");
      break;
    }
    if (clips_.empty()) head_ = std::move(clip.Head);
    clips_.push_back({hit.Path, clip.CopyFrom, sound});
    data += more;
  }
  if (clips_.empty()) return;
  WriteLE32(head_.data() + head_.size() - 4, static_cast<uint32_t>(data));
  WriteLE32(head_.data() + 4, static_cast<uint32_t>(head_.size() + data - 8));
}

bool JoinedLogClips::Write(const ChunkSink& put) {
  if (clips_.empty() || !put(head_)) return false;
  static const std::vector<uint8_t> silence(kJoinedSilenceBytes, 0);
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (i > 0 && !put(silence)) return false;
    std::string changed;
    if (!PutSound(clips_[i].Path, clips_[i].From, clips_[i].Sound, put, changed)) {
      if (!changed.empty()) problems_.push_back(changed);
      return false;
    }
  }
  return true;
}

}  // namespace mv
