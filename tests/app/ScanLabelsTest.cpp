// --labels: the shown logs as an audio editors' label file, guarded like
// every other output.
#include <gtest/gtest.h>

#include <string>

#include "app/ScanCliFixture.h"

using mv::testing::CliResult;
using mv::testing::ScanCli;
using mv::testing::Slurp;
using mv::testing::TwoReceptions;

TEST_F(ScanCli, LabelsListTheShownLogsInSecondsAndObeyTheOutputChecks) {
  Write("REC0001_a.wav", TwoReceptions());
  const CliResult r = Scan("--labels - REC0001_a.wav");
  ASSERT_EQ(r.status, 0) << r.err;
  // One line per log: start and end in seconds, then the texts.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
  const std::string first = r.out.substr(0, r.out.find('\n'));
  EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 2) << first;
  EXPECT_NE(first.find("\t2019/01/02 03:04:06 0145.00000"), std::string::npos) << first;

  // The filters narrow it as they narrow --logs.
  const CliResult narrowed = Scan("--labels labels.txt --freq 146 REC0001_a.wav");
  EXPECT_EQ(narrowed.status, 0);
  const std::string text = Slurp(dir / "labels.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  EXPECT_NE(text.find(" 0146.00000"), std::string::npos) << text;

  // Never over the recording, over another recording only with --force.
  Write("REC0002_b.wav", TwoReceptions());
  EXPECT_EQ(Scan("--labels REC0001_a.wav REC0001_a.wav").status, 2);
  EXPECT_EQ(Scan("--labels REC0002_b.wav REC0001_a.wav").status, 2);
  EXPECT_EQ(Slurp(dir / "REC0002_b.wav").substr(0, 4), "RIFF");
  EXPECT_EQ(Scan("--force --labels REC0002_b.wav REC0001_a.wav").status, 0);
  EXPECT_EQ(Scan("--rename --labels x.txt REC0001_a.wav").status, 2);
  EXPECT_EQ(Scan("--labels").status, 2);
}
