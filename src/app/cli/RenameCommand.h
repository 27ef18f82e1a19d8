#pragma once
// moltravesco-scan --rename: gives each recording its suggested name in its
// folder, never replacing a file; --dry-run tells what the real run would
// do, byte for byte, without renaming.
#include "app/cli/CliOutput.h"
#include "app/cli/ScanArguments.h"

namespace mv {

// Gives the exit status: 1 when any file could not be renamed.
int RunRename(const ScanArguments& args, CliOutput& out);

}  // namespace mv
