#include "app/cli/StderrUi.h"

#include <iostream>

namespace mv {

void StderrUi::ShowMessage(const std::string& text) { std::cerr << prefix << text << '\n'; }

void StderrUi::ShowError(const std::string& text) { std::cerr << prefix << text << '\n'; }

}  // namespace mv
