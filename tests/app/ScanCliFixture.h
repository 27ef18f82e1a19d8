#pragma once
// Runs moltravesco-scan in a folder of its own, through the shell as a user
// would, and keeps what it printed and how it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "recgen/RecordingBuilder.h"
#include "support/ShellRun.h"

namespace mv::testing {

class ScanCli : public ::testing::Test {
 protected:
  std::unique_ptr<TestFolder> folder;
  std::filesystem::path dir;
  void SetUp() override {
    folder = std::make_unique<TestFolder>("mv-scan");
    dir = folder->Path();
    ::setenv("SCAN", MV_SCAN_EXE, 1);
  }
  void TearDown() override { folder.reset(); }

  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path p = dir / name;
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return p;
  }

  // Runs a shell line in the folder; "$SCAN" is the companion. Redirects
  // inside the line win over the standard error the result keeps.
  CliResult Run(const std::string& line) { return RunShell(dir, line); }

  CliResult Scan(const std::string& args) { return Run("\"$SCAN\" " + args); }
};

inline std::vector<uint8_t> TwoReceptions() {
  RecordingBuilder b;
  for (int i = 0; i < 2; ++i) {
    ReceptionOptions r;
    r.StartSample = 38400 + i * 4 * 38400;
    r.LengthSamples = 2 * 38400;
    r.Fields.Freq = 145000000 + i * 1000000;
    r.ToneHz = 600 + 400 * i;
    b.PlaceReception(r);
  }
  b.SetSampleCount(10 * 38400);
  return b.Build();
}

}  // namespace mv::testing
