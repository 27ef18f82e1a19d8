#pragma once
// The companion's library commands:
//   moltravesco-scan --index DB [--rebuild] [--jobs N] PATH...
//   moltravesco-scan --search DB [--modes LIST] [--freq TEXT] [--code TEXT]
//                    [--from "YYYY/MM/DD HH:NN:SS"] [--to "..."] [--force] --logs OUT
#include "app/cli/CliOutput.h"

namespace mv {

// True when argv[1] names one of the commands.
bool IsLibraryCommand(int argc, char** argv);
// Runs it; gives the exit status (0 fine, 1 a recording, the database or
// an output failed, 2 bad arguments or a refused output).
int RunLibraryCommand(int argc, char** argv, CliOutput& out);

}  // namespace mv
