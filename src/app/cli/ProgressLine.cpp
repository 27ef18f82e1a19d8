#include "app/cli/ProgressLine.h"

#include <iostream>

#include "sys/Terminal.h"

namespace mv {

ProgressLine::ProgressLine() : shown_(StandardErrorIsTerminal()) {}

void ProgressLine::Show(int done, int total) {
  if (!shown_ || total == 0) return;
  std::cerr << "\r\033[Kindexing: " << done << " of " << total << " recordings" << std::flush;
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (drawn_) std::cerr << "\r\033[K" << std::flush;
  drawn_ = false;
}

}  // namespace mv
