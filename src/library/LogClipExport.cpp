#include "library/LogClipExport.h"

#include <set>
#include <utility>

#include "library/IndexedRecordingCheck.h"
#include "platform/DateTime.h"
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

std::string Problem(const LibraryHit& hit, const LogClip& clip) {
  if (clip.Outcome == LogClipOutcome::Unreadable) return clip.Error;
  return hit.Path + ": no sound could be read for the log at " + hit.Cells[kLogColStart];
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

ClipExportResult WriteLogClips(const std::vector<LibraryHit>& hits, const std::string& folder) {
  ClipExportResult result;
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + '/';
  IndexedRecordingGate gate;
  for (const LibraryHit& hit : hits) {
    if (!gate.Admits(hit, result.Problems)) continue;
    const LogClip clip = ReadLogClip(hit.Path, hit.StartPos, hit.EndPos);
    if (clip.Outcome != LogClipOutcome::Made) {
      result.Problems.push_back(Problem(hit, clip));
      continue;
    }
    // Written whole under a hidden name of its own first, made by this
    // write alone (a link or a file planted at a name we could guess is
    // never written through), then given its name by a rename that never
    // replaces: a file of that name made meanwhile stays.
    const std::string name = ClipFileName(hit);
    std::string part = base + "." + name + ".XXXXXX";
    if (const int error = WriteUniqueFile(part, clip.Image)) {
      result.Problems.push_back(FileFailure("Cannot create file", base + name, error).Error);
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

std::vector<uint8_t> JoinLogClips(const std::vector<LibraryHit>& hits,
                                  std::vector<std::string>& problems, size_t* joined) {
  std::vector<uint8_t> out;
  if (joined) *joined = 0;
  size_t dataStart = 0;
  IndexedRecordingGate gate;
  for (const LibraryHit& hit : hits) {
    if (!gate.Admits(hit, problems)) continue;
    const LogClip clip = ReadLogClip(hit.Path, hit.StartPos, hit.EndPos);
    if (clip.Outcome != LogClipOutcome::Made) {
      problems.push_back(Problem(hit, clip));
      continue;
    }
    // Whole samples of each log, so that the next one starts on a sample.
    const auto sound = static_cast<size_t>(clip.DataSize & ~int64_t{1});
    if (out.empty()) {
      out.assign(clip.Image.begin(), clip.Image.begin() + static_cast<ptrdiff_t>(clip.DataStart));
      dataStart = clip.DataStart;
    } else {
      out.resize(out.size() + kJoinedSilenceBytes, 0);
    }
    const auto from = clip.Image.begin() + static_cast<ptrdiff_t>(clip.DataStart);
    out.insert(out.end(), from, from + static_cast<ptrdiff_t>(sound));
    if (joined) ++*joined;
  }
  if (out.empty()) return out;
  const uint64_t data = out.size() - dataStart;
  WriteLE32(out.data() + dataStart - 4, static_cast<uint32_t>(data));
  WriteLE32(out.data() + 4, static_cast<uint32_t>(out.size() - 8));
  return out;
}

}  // namespace mv
