// WAVs that are not the receiver's, and recordings that start without a
// date: read like any recording, but never given a name made of the zero
// date, and left as they are by a batch rename.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ScanCliFixture.h"
#include "support/ForeignWavs.h"
#include "support/TestFiles.h"

using namespace mv;
using mv::testing::CliResult;
using mv::testing::ForeignWav;
using mv::testing::ScanCli;
using mv::testing::Slurp;
namespace fs = std::filesystem;

namespace {

// The WAVs in the folder (the shell run keeps its standard error there too).
std::string Listing(const fs::path& dir) {
  std::string out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".wav") out += e.path().filename().string() + '\n';
  return out;
}

}  // namespace

TEST_F(ScanCli, WavsWithoutADatedRecordGetNoNameAndAreNotRenamed) {
  for (const ForeignWav& w : mv::testing::ForeignWavs()) {
    SCOPED_TRACE(w.name);
    const fs::path p = Write(w.name, w.bytes);
    const std::string before = Slurp(p);

    const CliResult name = Scan("--name " + w.name);
    EXPECT_EQ(name.status, 0) << name.err;
    EXPECT_EQ(name.out, "\n");
    EXPECT_EQ(name.err, "");
    // Read, not refused: the lists are written as for any recording.
    const CliResult records = Scan("--records - " + w.name);
    EXPECT_EQ(records.status, 0) << records.err;
    EXPECT_EQ(records.out.empty(), false);

    for (const char* rename : {"--rename --dry-run ", "--rename "}) {
      const CliResult r = Scan(rename + w.name);
      EXPECT_EQ(r.status, 1) << rename;
      EXPECT_EQ(r.out, "") << rename;
      EXPECT_EQ(r.err, w.name + ": no dated record to name it by\n") << rename;
    }
    EXPECT_EQ(Listing(dir), w.name + '\n');
    EXPECT_EQ(Slurp(p), before);
    fs::remove(p);
  }
}

TEST_F(ScanCli, ABatchRenameNamesTheRecordingsAndLeavesTheSongs) {
  Write("A_1.wav", mv::testing::TwoReceptions());
  const ForeignWav song = mv::testing::ForeignWavs()[1];
  Write("song.wav", song.bytes);
  const std::string kA = "A_1.wav -> A_20190102_030406_0145000kHz.wav\n";
  const std::string kSong = "song.wav: no dated record to name it by\n";

  const CliResult dry = Scan("--rename --dry-run A_1.wav song.wav");
  EXPECT_EQ(dry.status, 1);
  EXPECT_EQ(dry.out, kA);
  EXPECT_EQ(dry.err, kSong);

  const CliResult real = Scan("--rename A_1.wav song.wav");
  EXPECT_EQ(real.status, 1);
  EXPECT_EQ(real.out, kA);
  EXPECT_EQ(real.err, kSong);
  EXPECT_TRUE(fs::exists(dir / "A_20190102_030406_0145000kHz.wav"));
  EXPECT_EQ(Slurp(dir / "song.wav"), std::string(song.bytes.begin(), song.bytes.end()));
}
