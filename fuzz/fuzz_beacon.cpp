// Fuzz target: 30-character beacon texts through the interpretation, and
// the fast BCH correction against the literal one. Aborts on a difference.
#include <cstdio>
#include <cstdlib>

#include "BeaconCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string broken = mv::fuzz::RunBeaconCase(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "fuzz_beacon: %s", broken.c_str());
    std::abort();
  }
  return 0;
}
