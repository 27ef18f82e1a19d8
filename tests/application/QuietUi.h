#pragma once
// An open action's messages, not wanted by the use cases' tests.
#include <string>

#include "session/SessionUi.h"

namespace mv::testing {

struct QuietUi : SessionUi {
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
};

}  // namespace mv::testing
