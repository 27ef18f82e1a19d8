#include "application/RecordingFileActions.h"

#include "application/PathNames.h"
#include "beacon/BeaconMap.h"
#include "output/PartWav.h"
#include "platform/Messages.h"
#include "session/RecordingSession.h"

namespace mv {

RecordingFileActions::RecordingFileActions(RecordingSession& session, FileDialogs& dialogs,
                                           Messages& messages)
    : session_(session), dialogs_(dialogs), messages_(messages) {}

DialogFolders RecordingFileActions::Folders() const {
  return {openDirectory_, textDialog_.Directory, copyDialog_.Directory};
}

void RecordingFileActions::SetFolders(const DialogFolders& folders) {
  openDirectory_ = folders.open;
  textDialog_.Directory = folders.text;
  copyDialog_.Directory = folders.copy;
}

void RecordingFileActions::RecordingOpened(const std::string& path) {
  openDirectory_ = FolderOf(path);
  status_.clear();
}

std::optional<std::string> RecordingFileActions::Said(std::optional<std::string> said) {
  if (said) status_ = *said;
  return said;
}

FileDialogRequest RecordingFileActions::OpenRequest() const {
  FileDialogRequest request;
  request.filter = kRecordingDialogFilter;
  request.defaultExtension = ".wav";
  request.initialDirectory = openDirectory_;
  return request;
}

FileActionServices RecordingFileActions::Services(WindowHandle owner) const {
  return {owner, dialogs_, messages_};
}

std::string RecordingFileActions::BaseName() const { return StemOf(NameOf(session_.FileName())); }

std::optional<std::string> RecordingFileActions::Export(WindowHandle owner) {
  const std::optional<std::string> written = SaveLinesAsCsv(
      Services(owner), textDialog_, session_.FileName(), [this] { return session_.LogCsvLines(); },
      BaseName() + "_logs.csv");
  if (!written) return std::nullopt;
  return Said("EXPORT wrote " + std::to_string(session_.ShownLogCount()) +
              " logs (the shown ones, of " + std::to_string(session_.LogCount()) + ") to " +
              *written);
}

std::optional<std::string> RecordingFileActions::SaveAs(WindowHandle owner,
                                                        const std::string& typedName) {
  const std::optional<std::string> written =
      SaveRecordingAs(Services(owner), copyDialog_, session_.FileName(), typedName);
  if (!written) return std::nullopt;
  return Said("SAVE AS copied the recording to " + *written);
}

std::optional<std::string> RecordingFileActions::Rename(WindowHandle owner,
                                                        const std::string& typedName) {
  const std::string before = session_.FileName();
  const std::optional<std::string> renamed = RenameRecording(Services(owner), before, typedName);
  if (!renamed) return std::nullopt;
  // Everything after the rename names the file by its new name.
  session_.RecordingRenamed(*renamed);
  std::string said = "RENAME gave the recording the name " + NameOf(*renamed);
  if (RecordingMoved)
    if (const std::string why = RecordingMoved(before, *renamed); !why.empty())
      said += " (the library still has the old name: " + why + "; RE-INDEX mends it)";
  return Said(said);
}

std::optional<std::string> RecordingFileActions::SaveAudio(WindowHandle owner, int top,
                                                           int bottom) {
  const std::optional<int64_t> n = session_.LogSegment(top, bottom);
  if (!n || *n == kPartWavNoImage) return std::nullopt;
  const std::string proposed = top == bottom ? BaseName() + "_log" + std::to_string(top) + ".wav"
                                             : BaseName() + "_logs" + std::to_string(top) + "-" +
                                                   std::to_string(bottom) + ".wav";
  const std::optional<std::string> written = SaveAudioAs(
      Services(owner), audioDialog_, session_.FileName(), session_.PartWavStream(), proposed);
  if (!written) return std::nullopt;
  return Said("SAVE AUDIO wrote " + std::to_string(PlayMilliseconds(*n)) +
              " ms of sound (grid rows " + std::to_string(top) + " to " + std::to_string(bottom) +
              ") to " + *written);
}

std::optional<std::string> RecordingFileActions::SaveLabels(WindowHandle owner) {
  const std::optional<std::string> written = SaveLabelsAs(
      Services(owner), labelDialog_, session_.FileName(),
      [this] { return session_.LogLabelLines(); }, BaseName() + "_labels.txt");
  if (!written) return std::nullopt;
  return Said("LABELS wrote " + std::to_string(session_.ShownLogCount()) +
              " labels (the shown logs) to " + *written);
}

std::optional<std::string> RecordingFileActions::SaveRecords(WindowHandle owner) {
  return SaveLinesAsCsv(Services(owner), textDialog_, session_.FileName(),
                        [this] { return session_.RecordCsvLines(); });
}

std::optional<std::string> RecordingFileActions::SaveBeaconMap(WindowHandle owner) {
  // Its own name, so that the list's name is not offered for a map; the
  // folder is the one the text dialog chose last until it has chosen one.
  if (mapDialog_.Directory.empty()) mapDialog_.Directory = textDialog_.Directory;
  FileDialogRequest request;
  request.filter = "KML|*.kml|GPX|*.gpx|GeoJSON|*.geojson";
  request.defaultExtension = ".kml";
  return SaveTextAs(Services(owner), mapDialog_, session_.FileName(), request,
                    [&](const std::string& path) -> std::optional<std::string> {
                      const std::optional<BeaconMapFormat> format = BeaconMapFormatOf(path);
                      if (!format) {
                        messages_.ShowMessage(owner, "\"" + mapDialog_.FileName +
                                                         "\" is no .kml, .gpx or .geojson file; "
                                                         "nothing was written.");
                        return std::nullopt;
                      }
                      return BeaconMapText(*format, session_.BeaconMapEntries());
                    });
}

}  // namespace mv
