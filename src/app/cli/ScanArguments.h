#pragma once
// The arguments of the commands on recordings: the scan of one recording
// (its lists, name, clip and picture) and the rename of many.
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CliOutput.h"
#include "app/cli/FilterOptions.h"
#include "app/cli/OutputChecks.h"

namespace mv {

struct ScanArguments {
  std::optional<std::string> records, logs, beacons, clipOut, timeline, beaconsMap, labels;
  std::optional<int> clipRow;
  int timelineWidth = 0, timelineHeight = 0;
  bool sizeGiven = false;
  bool name = false, rename = false, dryRun = false, force = false;
  bool whole = false;    // past the record and log tables' limits
  FilterOptions filter;  // without dates
  std::vector<std::string> files;
};

// Reads argv into `args`; gives an exit status when reading ends the run
// (--help and --version, printed through `out`, or a usage error).
std::optional<int> ParseScanArguments(int argc, char** argv, ScanArguments& args, CliOutput& out);

// What the outputs are checked against.
OutputPlan ScanOutputPlan(const ScanArguments& args);

}  // namespace mv
