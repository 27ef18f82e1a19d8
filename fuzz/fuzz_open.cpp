// Fuzz target: the open action over raw file bytes (or over a recording
// expanded from the input), then PLAY on every log, both grids' CSV lines
// and a filter change. Aborts when a check of OpenCase fails.
#include <cstdio>
#include <cstdlib>

#include "OpenCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string broken = mv::fuzz::RunOpenCase(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "fuzz_open: broken checks:\n%s", broken.c_str());
    std::abort();
  }
  return 0;
}
