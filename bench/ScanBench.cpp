// moltravesco-scan against `cat FILE > /dev/null` on the same recording,
// alternately in the same run, warm cache: the floor is reading the bytes
// once, and the scan is held to 1.5 times it. Run over recordings of 1, 10
// and 60 minutes, the same figures show whether the scan is linear in the
// recording's length (MB/s and ns per byte stay put).
//
// Each iteration runs cat and then the scan; the counters give the medians
// of both over the iterations and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "recording/ChannelScanner.h"
#include "recording/Container.h"
#include "sys/FileRead.h"

namespace {

using namespace mv::bench;

void ScanVsCat(benchmark::State& state, const std::string& option, const std::string& file) {
  const std::string path = Recording(file);
  const double bytes = static_cast<double>(FileSize(path));
  TimeCat(path);  // warm the cache
  TimeProgram({MV_SCAN_EXE, option, "/dev/null", path});
  std::vector<double> cat, scan;
  for (auto _ : state) {
    cat.push_back(TimeCat(path));
    scan.push_back(TimeProgram({MV_SCAN_EXE, option, "/dev/null", path}));
    state.SetIterationTime(scan.back());
  }
  const double catS = Median(cat), scanS = Median(scan);
  state.counters["cat_ms"] = catS * 1e3;
  state.counters["scan_ms"] = scanS * 1e3;
  state.counters["ratio"] = scanS / catS;
  state.counters["scan_MB/s"] = bytes / scanS / 1e6;
  state.counters["scan_ns/byte"] = scanS * 1e9 / bytes;
  state.counters["file_MB"] = bytes / 1e6;
}

void Register() {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--records", "rec60.wav"}, {"--logs", "rec60.wav"}, {"--records", "rec1.wav"},
      {"--records", "rec10.wav"}, {"--logs", "rec1.wav"},  {"--logs", "rec10.wav"}};
  for (const auto& [option, file] : cases) {
    const std::string name = "ScanVsCat/" + option.substr(2) + "/" + file;
    benchmark::RegisterBenchmark(name.c_str(), ScanVsCat, option, file)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(file == "rec60.wav" ? 25 : 31);
  }
}

// The channel scan alone, in memory, over the 60-minute recording: what
// the skip over unmarked samples costs against one plain pass over the
// same bytes.
void BM_ChannelScanInMemory(benchmark::State& state) {
  mv::ReadFileResult file = mv::ReadWholeFile(Recording("rec60.wav"));
  const mv::ContainerInfo c = mv::WalkContainer(file.Bytes.data(), file.Bytes.size());
  mv::ChannelScanner scanner;
  int64_t records = 0;
  for (auto _ : state) {
    records = 0;
    scanner.Scan(file.Bytes.data(), c.DataStart, c.DataEnd, [&] {
      ++records;
      return true;
    });
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(state.iterations() * (c.DataEnd - c.DataStart));
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ChannelScanInMemory)->Unit(benchmark::kMillisecond);

void BM_SumInMemory(benchmark::State& state) {
  mv::ReadFileResult file = mv::ReadWholeFile(Recording("rec60.wav"));
  const uint8_t* bytes = file.Bytes.data();
  const size_t n = file.Bytes.size() / 8;
  for (auto _ : state) {
    uint64_t sum = 0;
    for (size_t i = 0; i < n; ++i) {
      uint64_t w;
      std::memcpy(&w, bytes + i * 8, 8);
      sum |= w;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n * 8));
}
BENCHMARK(BM_SumInMemory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
