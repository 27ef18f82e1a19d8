// Every stored fuzz input, seeds and regression inputs alike, replayed
// through the checks of the fuzz targets in the ordinary build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BeaconCase.h"
#include "OpenCase.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Inputs(const char* target) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(MV_FUZZ_CORPUS) / target))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(FuzzCorpusReplay, OpenInputsKeepEveryCheck) {
  const std::vector<fs::path> files = Inputs("fuzz_open");
  ASSERT_GE(files.size(), 20u);
  for (const fs::path& f : files) {
    const std::vector<uint8_t> in = Read(f);
    EXPECT_EQ(mv::fuzz::RunOpenCase(in.data(), in.size()), "") << f.filename();
  }
}

TEST(FuzzCorpusReplay, BeaconInputsMatchTheLiteralCorrector) {
  const std::vector<fs::path> files = Inputs("fuzz_beacon");
  ASSERT_GE(files.size(), 10u);
  for (const fs::path& f : files) {
    const std::vector<uint8_t> in = Read(f);
    EXPECT_EQ(mv::fuzz::RunBeaconCase(in.data(), in.size()), "") << f.filename();
  }
}

TEST(FuzzCorpusReplay, ZeroByteInput) {
  // libFuzzer's first input: no control bytes, an empty file.
  EXPECT_EQ(mv::fuzz::RunOpenCase(nullptr, 0), "");
}
