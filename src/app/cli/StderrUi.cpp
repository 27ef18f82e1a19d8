#include "app/cli/StderrUi.h"

#include <iostream>

namespace mv {

void StderrUi::ShowMessage(const std::string& text) { std::cerr << prefix << text << '\n'; }

void StderrUi::ShowLimitReached(const std::string& text, const std::string& informative) {
  std::cerr << prefix << text << '\n' << prefix << informative << '\n';
}

std::string StderrUi::HowToReadWhole() const { return "Run again with --whole to read all of it."; }

void StderrUi::ShowError(const std::string& text) { std::cerr << prefix << text << '\n'; }

}  // namespace mv
