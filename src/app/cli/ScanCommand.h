#pragma once
// moltravesco-scan on one recording: runs the open action the windows run
// over the same code, so the files it writes are byte for byte what the
// windows' save and export actions write.
#include "app/cli/CliOutput.h"
#include "app/cli/ScanArguments.h"

namespace mv {

// Gives the exit status: 0 when the recording was read to its end and
// every output written, 1 otherwise, 2 for --timeline in a build that
// cannot draw.
int RunScan(const ScanArguments& args, CliOutput& out);

}  // namespace mv
