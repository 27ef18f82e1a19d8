#pragma once
// Whether the program's output goes to a person at a terminal, for what is
// worth drawing only there (a progress line rewritten in place).

namespace mv {

bool StandardErrorIsTerminal();

}  // namespace mv
