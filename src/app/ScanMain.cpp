// moltravesco-scan: the program's reading of recordings without a window.
// Its commands, their arguments and everything they print live in cli/;
// here the heap is tuned and the command named on the command line runs.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>

#include "app/cli/CliOutput.h"
#include "app/cli/OutputChecks.h"
#include "app/cli/RenameCommand.h"
#include "app/cli/ScanArguments.h"
#include "app/cli/ScanCommand.h"
#ifdef MV_LIBRARY_COMMANDS
#include "app/cli/LibraryCommand.h"
#endif
#include "sys/HeapTuning.h"
#include "sys/UserLocale.h"
#include "sys/WritesInProgress.h"

int main(int argc, char** argv) {
  using namespace mv;
  PrepareHeap();
  ApplyUserLocale();
  WritesInProgress::InstallSignalHandlers();
  CliOutput out;
  try {
#ifdef MV_LIBRARY_COMMANDS
    if (IsLibraryCommand(argc, argv)) return RunLibraryCommand(argc, argv, out);
#endif
    ScanArguments args;
    if (const std::optional<int> exit = ParseScanArguments(argc, argv, args, out)) return *exit;
    if (const std::optional<int> exit = CheckOutputs(ScanOutputPlan(args))) return *exit;
    return args.rename ? RunRename(args, out) : RunScan(args, out);
  } catch (const std::bad_alloc&) {
    std::cerr << "moltravesco-scan: not enough memory\n";
    return 1;
  }
}
