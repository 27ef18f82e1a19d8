#pragma once
// The companion's usage: --help prints all of it; a mistake in the
// arguments prints the reason and the part for the command that was meant.
#include <string>

namespace mv {

enum class UsagePart { Recording, Library };

// The whole usage, as --help prints it.
std::string HelpText();
// The usage of one part.
std::string UsageText(UsagePart part);
// Tells "moltravesco-scan: WHY" (when `why` is not empty) and the part's
// usage on standard error; gives the exit status of bad arguments, 2.
int UsageError(const std::string& why, UsagePart part);

}  // namespace mv
