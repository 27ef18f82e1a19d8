#include "app/cli/ScanRecording.h"

#include <iostream>

namespace mv {

void StderrUi::ShowMessage(const std::string& text) { std::cerr << prefix << text << '\n'; }

void StderrUi::ShowError(const std::string& text) { std::cerr << prefix << text << '\n'; }

}  // namespace mv
