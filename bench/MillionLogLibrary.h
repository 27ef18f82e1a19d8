#pragma once
// The million-log library the search and window benchmarks share: 500
// recordings of 2,000 generated logs over three years on 3,000 channels,
// every receive mode. Made on first use and kept beside the recordings.
#include <string>

namespace mv::bench {

// $MV_BENCH_DIR/library (tools/bench-library-prepare fills it).
std::string LibraryDir();
// The library's path, made first when it is not there.
std::string MillionLogLibrary();

}  // namespace mv::bench
