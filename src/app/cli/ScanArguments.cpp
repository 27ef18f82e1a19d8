#include "app/cli/ScanArguments.h"

#include <cstdlib>
#include <string_view>

#include "MoltravescoVersion.h"
#include "app/cli/CliUsage.h"
#include "app/cli/ScanTimeline.h"
#include "beacon/BeaconMap.h"

namespace mv {
namespace {

int Usage(const std::string& why) { return UsageError(why, UsagePart::Recording); }

// An output name that starts with "-" is the next option, the value left
// out: `--records --name x.wav` must not write a file called "--name".
bool IsOutputName(const char* v) { return v[0] != '-' || std::string_view(v) == "-"; }

}  // namespace

std::optional<int> ParseScanArguments(int argc, char** argv, ScanArguments& o, CliOutput& out) {
  o.timelineWidth = kTimelineDefaultWidth;
  o.timelineHeight = kTimelineDefaultHeight;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (!options) {
      o.files.emplace_back(a);
    } else if (a == "--") {
      options = false;
    } else if (a == "--help" || a == "-h") {
      return out.Print(HelpText()) ? 0 : 1;
    } else if (a == "--version") {
      return out.Print("moltravesco-scan " MOLTRAVESCO_VERSION "\n") ? 0 : 1;
    } else if (a == "--records" || a == "--logs" || a == "--beacons" || a == "--labels") {
      const char* v = value();
      if (!v || !IsOutputName(v)) return Usage(std::string(a) + " needs a value");
      (a == "--records"  ? o.records
       : a == "--logs"   ? o.logs
       : a == "--labels" ? o.labels
                         : o.beacons) = v;
    } else if (a == "--beacons-map") {
      const char* v = value();
      if (!v || !IsOutputName(v)) return Usage("--beacons-map needs a value");
      if (!BeaconMapFormatOf(v))
        return Usage(std::string("--beacons-map needs a name ending in .kml, .gpx or .geojson: ") +
                     v);
      o.beaconsMap = v;
    } else if (IsFilterOption(a, FilterDates::Refused)) {
      const char* v = value();
      if (!v) return Usage(std::string(a) + " needs a value");
      if (std::string why; !TakeFilterOption(a, v, o.filter, why)) return Usage(why);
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
      const char* v = value();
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
    } else if (a == "--whole") {
      o.whole = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return Usage("unknown option " + std::string(a));
    } else {
      o.files.emplace_back(a);
    }
  }
  if (o.files.empty()) return Usage("no recording given");
  if (o.rename) {
    if (o.records || o.logs || o.beacons || o.beaconsMap || o.labels || o.clipRow || o.name ||
        o.timeline || o.force)
      return Usage("--rename takes only --dry-run, --whole and files");
  } else {
    if (o.dryRun) return Usage("--dry-run goes with --rename");
    if (o.files.size() != 1) return Usage("one recording at a time");
  }
  if (o.sizeGiven && !o.timeline) return Usage("--size goes with --timeline");
  return std::nullopt;
}

OutputPlan ScanOutputPlan(const ScanArguments& o) {
  OutputPlan plan;
  using K = OutputKind;
  const std::pair<const std::optional<std::string>*, K> outputs[] = {
      {&o.records, K::CsvList}, {&o.logs, K::CsvList},     {&o.beacons, K::CsvList},
      {&o.clipOut, K::Wav},     {&o.timeline, K::Picture}, {&o.beaconsMap, K::Map},
      {&o.labels, K::LabelFile}};
  for (const auto& [out, kind] : outputs)
    if (*out) plan.Outputs.push_back({**out, kind});
  plan.Recordings = o.files;
  plan.Force = o.force;
  return plan;
}

}  // namespace mv
