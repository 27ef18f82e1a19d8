#include "app/cli/ScanCommand.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/ScanTimeline.h"
#include "app/cli/StderrUi.h"
#include "beacon/BeaconMap.h"
#include "output/CsvText.h"
#include "output/PartWav.h"
#include "recording/Container.h"
#include "sys/RecordingInput.h"
#include "sys/UserLocale.h"

namespace mv {

int RunScan(const ScanArguments& o, CliOutput& out) {
  const std::string& path = o.files[0];
  if (std::string why; o.timeline && !TimelinePictureAvailable(why)) {
    std::cerr << "moltravesco-scan: --timeline is not available in this build (" << why << ")\n";
    return 2;
  }
  RecordingSession session;
  session.SetFilter(o.filter.Filter);
  session.SetReadWhole(o.whole);
  session.KeepSampleEnvelope(o.timeline.has_value());
  StderrUi ui;
  RecordingInput input(ContainerHeaderComplete);
  const OpenResult opened = OpenRecordingFile(path, input, session, ui);
  if (ReadFailed(opened)) {
    std::cerr << opened.Error << '\n';
    return 1;
  }
  // A file that is no recording gives no list: an existing output keeps
  // what it holds.
  if (opened.Outcome == OpenOutcome::Refused) return 1;

  // The clip's bytes are read now, so that a file changed meanwhile is
  // found out before any output is written.
  std::string clipError;
  if (o.clipRow) {
    const int row = *o.clipRow;
    const int index = session.LogAtRow(row);
    if (row > session.ShownLogCount()) {
      clipError = "row " + std::to_string(row) + " is not in the log grid (" +
                  std::to_string(session.ShownLogCount()) + " rows shown)";
    } else if (index >= 0 && index < session.LogCount() &&
               !input.Fill(session.LogInfo(index).StartPos, session.LogInfo(index).EndPos)) {
      clipError = input.Error();
    } else if (const std::optional<int64_t> n = session.LogSegment(row, row);
               !n || *n == kPartWavNoImage) {
      clipError = "no sound to cut from " + path;
    }
  }
  if (!input.Unchanged()) {
    std::cerr << input.Error() << '\n';
    return 1;
  }

  // "Over": the table filled up before the end, so the file was not read
  // to its end; what was read is still written. A log table that could
  // not take every reception still lists every record, and the logs it
  // took; the run fails all the same, so that no script takes the lists
  // for the whole recording.
  bool ok = opened.Outcome == OpenOutcome::Completed;
  const Charset cs = UserCharset();
  if (o.records) ok &= out.Write(*o.records, EncodeForCharset(session.RecordCsvLines(), cs));
  if (o.beacons) ok &= out.Write(*o.beacons, EncodeForCharset(session.BeaconCsvLines(), cs));
  if (o.logs) ok &= out.Write(*o.logs, EncodeForCharset(session.LogCsvLines(), cs));
  // Label files are UTF-8 whatever the locale, as audio editors read them.
  if (o.labels) ok &= out.Write(*o.labels, session.LogLabelLines());
  // Map files are UTF-8 whatever the locale, as their formats require.
  if (o.beaconsMap)
    ok &= out.Write(*o.beaconsMap,
                    BeaconMapText(*BeaconMapFormatOf(*o.beaconsMap), session.BeaconMapEntries()));
  if (o.name) ok &= out.Print(session.SuggestedName() + '\n');
  if (o.clipRow) {
    if (!clipError.empty()) {
      std::cerr << clipError << '\n';
      return 1;
    }
    const std::vector<uint8_t>& img = session.PartWavStream();
    ok &= out.Write(*o.clipOut,
                    std::string_view(reinterpret_cast<const char*>(img.data()), img.size()));
  }
  if (o.timeline) {
    const std::optional<std::string> png =
        TimelinePicture(session, o.timelineWidth, o.timelineHeight);
    if (png)
      ok &= out.Write(*o.timeline, *png);
    else
      std::cerr << "could not draw the timeline of " << path << '\n';
    ok &= png.has_value();
  }
  return ok ? 0 : 1;
}

}  // namespace mv
