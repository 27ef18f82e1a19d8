// Terminals on Linux: isatty(3).
#include <unistd.h>

#include "sys/Terminal.h"

namespace mv {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace mv
