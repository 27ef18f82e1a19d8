// moltravesco-scan: the program's reading of a recording without a window.
// It runs the same open action over the same code, so the files it writes
// are byte for byte what the windows' save and export actions write.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MoltravescoVersion.h"
#include "app/ScanTimeline.h"
#include "sys/RecordingInput.h"
#ifdef MV_LIBRARY_COMMANDS
#include "library/LibraryCommand.h"
#endif
#include "output/CsvText.h"
#include "output/PartWav.h"
#include "recording/Container.h"
#include "recording/SuggestedName.h"
#include "session/RecordingSession.h"
#include "sys/FileRename.h"
#include "sys/FileReplace.h"
#include "sys/HeapTuning.h"
#include "sys/OutputTargets.h"
#include "sys/UserLocale.h"
#include "sys/WritesInProgress.h"
#include "view/LogFilter.h"

namespace {

using namespace mv;

constexpr const char* kUsage =
    "usage: moltravesco-scan [--records OUT.csv] [--logs OUT.csv] [--beacons OUT.csv] [--name]\n"
    "                        [--modes LIST] [--freq TEXT] [--code TEXT]\n"
    "                        [--clip N OUT.wav] [--timeline OUT.png [--size WxH]]\n"
    "                        [--force] [--] RECORDING.wav\n"
    "       moltravesco-scan --rename [--dry-run] [--] RECORDING.wav...\n"
    "\n"
    "  --records OUT  the record list, as \"Save this information\" writes it\n"
    "  --logs OUT     the log grid, as EXPORT writes it\n"
    "  --beacons OUT  every field of each beacon message, one line per record\n"
    "  --name         print the suggested name\n"
    "  --modes LIST   mode boxes left ticked, by caption, comma-separated:\n"
    "                 ANALOG,P25,D-STAR,YAESU,DCR/NXDN,dPMR,ALINCO,DMR,TETRA\n"
    "  --freq TEXT    frequency filter text (as if its ALL box were unticked)\n"
    "  --code TEXT    VARIOUS filter text (as if its ALL box were unticked)\n"
    "  --clip N OUT   the sound PLAY plays for row N of the log grid, as WAV\n"
    "  --timeline OUT the timeline strip of the recording as a PNG picture,\n"
    "                 a bar for every log the filters admit\n"
    "  --size WxH     the picture's size in pixels (default 1200x120)\n"
    "  --force        let an output replace a file that holds a recording\n"
    "  --rename       give each recording its suggested name in its folder;\n"
    "                 never replaces a file; --dry-run only prints\n"
    "  --             what follows is a recording even if it starts with -\n"
    "  OUT may be - for standard output.\n";

// Every write to standard output is checked: a full disk or a closed
// descriptor must not pass for a name or a list delivered. The first
// failure is told on standard error.
bool PrintOut(std::string_view text) {
  static bool told = false;
  const int err = WriteToDescriptor(
      1, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (err == 0) return true;
  if (!told)
    std::cerr << "moltravesco-scan: cannot write to standard output: " << std::strerror(err)
              << '\n';
  told = true;
  return false;
}

// The windows' message boxes, on standard error.
struct StderrUi : SessionUi {
  std::string prefix;
  bool over = false;  // the record table filled up before the end of the file
  void ShowMessage(const std::string& text) override {
    if (text == "Over") over = true;
    std::cerr << prefix << text << '\n';
  }
  void ShowError(const std::string& text) override { std::cerr << prefix << text << '\n'; }
};

// Opens `path` and runs the open action over it; gives false, with the
// error text, when the file could not be read or changed while it was.
bool OpenAndScan(const std::string& path, RecordingInput& input, RecordingSession& session,
                 SessionUi& ui, std::string& error, ScanOutcome& outcome) {
  if (!input.Open(path)) {
    error = input.Error();
    return false;
  }
  outcome = session.OpenRecording(path, input.TakeView(), ui, input.Blocks());
  error = input.Error();
  return error.empty();
}

struct Options {
  std::optional<std::string> records, logs, beacons, clipOut, timeline;
  std::optional<int> clipRow;
  int timelineWidth = kTimelineDefaultWidth, timelineHeight = kTimelineDefaultHeight;
  bool sizeGiven = false;
  bool name = false, rename = false, dryRun = false, force = false;
  LogFilter filter;
  std::vector<std::string> files;
};

int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "moltravesco-scan: " << why << '\n';
  std::cerr << kUsage;
  return 2;
}

// An output name that starts with "-" is the next option, the value left
// out: `--records --name x.wav` must not write a file called "--name".
bool IsOutputName(const char* v) { return v[0] != '-' || std::string_view(v) == "-"; }

// Returns an exit status when parsing ends the run.
std::optional<int> Parse(int argc, char** argv, Options& o) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)what;
      return argv[++i];
    };
    if (!options) {
      o.files.emplace_back(a);
    } else if (a == "--") {
      options = false;
    } else if (a == "--help" || a == "-h") {
      return PrintOut(kUsage) ? 0 : 1;
    } else if (a == "--version") {
      return PrintOut("moltravesco-scan " MOLTRAVESCO_VERSION "\n") ? 0 : 1;
    } else if (a == "--records" || a == "--logs" || a == "--beacons" || a == "--modes" ||
               a == "--freq" || a == "--code") {
      const char* v = value(argv[i]);
      if (!v) return Usage(std::string(a) + " needs a value");
      if (a == "--records" || a == "--logs" || a == "--beacons") {
        if (!IsOutputName(v)) return Usage(std::string(a) + " needs a value");
        (a == "--records" ? o.records : a == "--logs" ? o.logs : o.beacons) = v;
      } else if (a == "--freq") {
        o.filter.FreqAll = false;
        o.filter.FreqText = v;
      } else if (a == "--code") {
        o.filter.CodeAll = false;
        o.filter.CodeText = v;
      } else if (!ParseModeList(v, o.filter))
        return Usage(std::string("unknown mode in --modes: ") + v);
    } else if (a == "--clip") {
      if (i + 2 >= argc) return Usage("--clip needs a row and a file");
      char* end = nullptr;
      const long row = std::strtol(argv[i + 1], &end, 10);
      if (!end || *end || row < 1 || row > 1000000)
        return Usage("--clip needs a row number from 1");
      if (!IsOutputName(argv[i + 2])) return Usage("--clip needs a row and a file");
      o.clipRow = static_cast<int>(row);
      o.clipOut = argv[i + 2];
      i += 2;
    } else if (a == "--timeline" || a == "--size") {
      const char* v = value(argv[i]);
      if (!v) return Usage(std::string(a) + " needs a value");
      if (a == "--timeline") {
        if (!IsOutputName(v)) return Usage("--timeline needs a value");
        o.timeline = v;
      } else {
        if (!ParseTimelineSize(v, o.timelineWidth, o.timelineHeight))
          return Usage(std::string("--size needs WIDTHxHEIGHT, each 1 to 16384: ") + v);
        o.sizeGiven = true;
      }
    } else if (a == "--name") {
      o.name = true;
    } else if (a == "--rename") {
      o.rename = true;
    } else if (a == "--dry-run") {
      o.dryRun = true;
    } else if (a == "--force") {
      o.force = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return Usage("unknown option " + std::string(a));
    } else {
      o.files.emplace_back(a);
    }
  }
  if (o.files.empty()) return Usage("no recording given");
  if (o.rename) {
    if (o.records || o.logs || o.beacons || o.clipRow || o.name || o.timeline || o.force)
      return Usage("--rename takes only --dry-run and files");
  } else {
    if (o.dryRun) return Usage("--dry-run goes with --rename");
    if (o.files.size() != 1) return Usage("one recording at a time");
  }
  if (o.sizeGiven && !o.timeline) return Usage("--size goes with --timeline");
  return std::nullopt;
}

// Refuses, before anything is read or written, an output that would
// destroy a recording: the input itself under any name (a link, "./x",
// a descriptor the shell opened on it), or, without --force, any file that
// holds a recording, as when a shell glob (`--logs *.wav`) put the first
// recording in the place of the output.
std::optional<int> CheckOutputs(const Options& o) {
  std::vector<std::pair<std::string, FileIdentity>> inputs;
  for (const std::string& file : o.files)
    if (const std::optional<FileIdentity> id = IdentityOf(file)) inputs.emplace_back(file, *id);
  for (const std::optional<std::string>& out :
       {o.records, o.logs, o.beacons, o.clipOut, o.timeline}) {
    if (!out) continue;
    const std::optional<FileIdentity> id = *out == "-" ? IdentityOf(1) : IdentityOf(*out);
    if (!id) continue;
    for (const auto& [file, input] : inputs)
      if (*id == input) {
        std::cerr << "moltravesco-scan: output " << *out << " is the same file as the recording "
                  << file << '\n';
        return 2;
      }
    if (!o.force && *out != "-" && !DescriptorOfName(*out) && BeginsLikeRecording(*out)) {
      std::cerr << "moltravesco-scan: " << *out << " is a recording; --force replaces it\n";
      return 2;
    }
  }
  return std::nullopt;
}

bool WriteOut(const std::string& path, std::string_view bytes) {
  if (path == "-") return PrintOut(bytes);
  const FileResult r = WriteFileAtomically(path, bytes);
  if (!r.Ok) std::cerr << r.Error << '\n';
  return r.Ok;
}

int Scan(const Options& o) {
  const std::string& path = o.files[0];
  if (o.timeline && !TimelinePictureAvailable()) {
    std::cerr << "moltravesco-scan: --timeline is not available in this build (built without Qt)\n";
    return 2;
  }
  RecordingSession session;
  session.SetFilter(o.filter);
  session.KeepSampleEnvelope(o.timeline.has_value());
  StderrUi ui;
  RecordingInput input(ContainerHeaderComplete);
  ScanOutcome outcome = ScanOutcome::Failed;
  std::string error;
  if (!OpenAndScan(path, input, session, ui, error, outcome)) {
    std::cerr << error << '\n';
    return 1;
  }
  // A file that is no recording gives no list: an existing output keeps
  // what it holds.
  if (outcome == ScanOutcome::Refused) return 1;

  // The clip's bytes are read now, so that a file changed meanwhile is
  // found out before any output is written.
  std::string clipError;
  if (o.clipRow) {
    const int row = *o.clipRow;
    const int index = row <= session.LogDispCount() ? session.LogGrid().Object(row) : -1;
    if (row > session.LogDispCount()) {
      clipError = "row " + std::to_string(row) + " is not in the log grid (" +
                  std::to_string(session.LogDispCount()) + " rows shown)";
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
  // to its end; what was read is still written.
  bool ok = outcome == ScanOutcome::Completed && !ui.over;
  const Charset cs = UserCharset();
  if (o.records) ok &= WriteOut(*o.records, EncodeForCharset(session.RecordCsvLines(), cs));
  if (o.beacons) ok &= WriteOut(*o.beacons, EncodeForCharset(session.BeaconCsvLines(), cs));
  if (o.logs) ok &= WriteOut(*o.logs, EncodeForCharset(session.LogCsvLines(), cs));
  if (o.name) ok &= PrintOut(session.RenameFileEdit() + '\n');
  if (o.clipRow) {
    if (!clipError.empty()) {
      std::cerr << clipError << '\n';
      return 1;
    }
    const std::vector<uint8_t>& img = session.PartWavStream();
    ok &= WriteOut(*o.clipOut,
                   std::string_view(reinterpret_cast<const char*>(img.data()), img.size()));
  }
  if (o.timeline) {
    const std::optional<std::string> png =
        TimelinePicture(session, o.timelineWidth, o.timelineHeight);
    if (png)
      ok &= WriteOut(*o.timeline, *png);
    else
      std::cerr << "could not draw the timeline of " << path << '\n';
    ok &= png.has_value();
  }
  return ok ? 0 : 1;
}

// The renames of a dry run, so that it tells what the real run would meet:
// a name that an earlier file of the run takes, or frees.
class PlannedNames {
 public:
  bool Exists(const std::string& path) const {
    if (taken_.count(path)) return true;
    return !freed_.count(path) && NameExists(path);
  }
  void Rename(const std::string& from, const std::string& to) {
    taken_.erase(from);
    freed_.insert(from);
    freed_.erase(to);
    taken_.insert(to);
  }

 private:
  std::set<std::string> taken_, freed_;
};

int Rename(const Options& o) {
  int status = 0;
  PlannedNames planned;
  for (const std::string& path : o.files) {
    auto fail = [&](const std::string& why) {
      std::cerr << "Can not RENAME " << path << ": " << why << '\n';
      status = 1;
    };
    RecordingSession session;
    StderrUi ui;
    ui.prefix = path + ": ";
    RecordingInput input(ContainerHeaderComplete);
    ScanOutcome outcome;
    std::string error;
    if (!OpenAndScan(path, input, session, ui, error, outcome) || !input.Unchanged()) {
      fail(error.empty() ? input.Error() : error);
      continue;
    }
    const std::string& name = session.RenameFileEdit();
    if (name.empty()) {
      fail("no suggested name (the file was refused or could not be read to its end)");
      continue;
    }
    if (name == ExtractFileName(path)) {
      if (!PrintOut(path + ": already named\n")) status = 1;
      continue;
    }
    const std::string target = std::string(ExtractFileDir(path)) + name;
    if (o.dryRun) {
      if (IdentityOf(path) != input.Identity()) {
        fail("Cannot rename file \"" + path + "\": it is no longer the file that was read");
        continue;
      }
      if (planned.Exists(target)) {
        fail(RenameFailureText(path, name, EEXIST));
        continue;
      }
      planned.Rename(path, target);
    } else {
      const FileIdentity read = input.Identity();
      const FileResult r = RenameNoReplace(path, name, RenameMethod::Best, &read);
      if (!r.Ok) {
        fail(r.Error);
        continue;
      }
    }
    if (!PrintOut(path + " -> " + target + '\n')) status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareHeap();
  ApplyUserLocale();
  WritesInProgress::InstallSignalHandlers();
#ifdef MV_LIBRARY_COMMANDS
  if (IsLibraryCommand(argc, argv)) return RunLibraryCommand(argc, argv);
#endif
  Options o;
  if (const std::optional<int> exit = Parse(argc, argv, o)) return *exit;
  if (const std::optional<int> exit = CheckOutputs(o)) return *exit;
  try {
    return o.rename ? Rename(o) : Scan(o);
  } catch (const std::bad_alloc&) {
    std::cerr << "moltravesco-scan: not enough memory\n";
    return 1;
  }
}
