#include "session/OpenRecordingFile.h"

#include <new>
#include <utility>

namespace mv {

OpenResult OpenRecordingFile(const std::string& path, RecordingInput& input,
                             RecordingSession& session, SessionUi& ui, const OpenOptions& options) {
  OpenResult result;
  RecordingReadOptions read;
  read.keep = options.KeepWholeFile ? RecordingKeep::Everything : RecordingKeep::HeaderAndClips;
  read.accept =
      options.RegularFilesOnly ? RecordingAccept::RegularFilesOnly : RecordingAccept::AnyFile;
  if (options.KeepWholeFile) {
    try {
      if (!input.Open(path, read) || !input.Complete()) {
        result.Error = input.Error();
        return result;
      }
    } catch (const std::bad_alloc&) {
      result.Error = "Not enough memory to open file \"" + path + "\"";
      return result;
    }
    ui.StillWorking();
    if (options.BeforeScan) options.BeforeScan();
    result.Outcome = session.OpenRecording(path, input.TakeView(), ui);
    return result;
  }
  if (!input.Open(path, read)) {
    result.Error = input.Error();
    return result;
  }
  if (options.BeforeScan) options.BeforeScan();
  result.Outcome = session.OpenRecording(path, input.TakeView(), ui, input.Blocks());
  if (input.Error().empty()) input.Unchanged();
  if (!input.Error().empty()) {
    result.Outcome = OpenOutcome::FileChanged;
    result.Error = input.Error();
  }
  return result;
}

}  // namespace mv
