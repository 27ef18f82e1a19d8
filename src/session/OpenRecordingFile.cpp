#include "session/OpenRecordingFile.h"

#include <new>
#include <utility>

#include "output/sys/FileOps.h"

namespace mv {

OpenResult OpenRecordingFile(const std::string& path, ScanInput& input, RecordingSession& session,
                             SessionUi& ui, const OpenOptions& options) {
  OpenResult result;
  if (options.KeepWholeFile) {
    ReadFileResult read;
    try {
      // Only a regular file, and only as far as its header allows: a FIFO
      // or a device would hold the window up or never end.
      read = ReadRecordingFile(path);
    } catch (const std::bad_alloc&) {
      read.Error = "Not enough memory to open file \"" + path + "\"";
    }
    if (!read.Ok) {
      result.Error = std::move(read.Error);
      return result;
    }
    ui.StillWorking();
    if (options.BeforeScan) options.BeforeScan();
    result.Outcome = session.OpenRecording(path, std::move(read.Bytes), ui);
    return result;
  }
  if (!input.Open(path)) {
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
