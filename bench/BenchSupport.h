#pragma once
// What the benchmarks share: where the prepared recordings lie, running a
// program and timing it, and medians.
#include <string>
#include <vector>

namespace mv::bench {

// The folder tools/bench-prepare fills: $MV_BENCH_DIR, else /tmp/mv-bench.
std::string RecordingDir();
// RecordingDir()/name; ends the run with a hint when the file is missing.
std::string Recording(const std::string& name);
long long FileSize(const std::string& path);

// Runs argv[0] with standard output and error sent to /dev/null and gives
// its wall time in seconds; ends the run when the program fails.
double TimeProgram(const std::vector<std::string>& argv);
// `cat path > /dev/null`, the floor every reading of the file is held to.
double TimeCat(const std::string& path);

double Median(std::vector<double> values);

}  // namespace mv::bench
