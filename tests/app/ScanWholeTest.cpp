// Recordings past the record table's 20,000 entries and the log table's
// 2,001: without --whole the lists are what fits and the run fails, saying
// why; with it every record and every log is listed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScanCliFixture.h"
#include "platform/DateTime.h"
#include "support/BeyondLimits.h"

using namespace mv;
using mv::testing::BeyondLimits;
using mv::testing::CliResult;
using mv::testing::ScanCli;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST_F(ScanCli, WholeListsEveryRecordAndLogPastBothTables) {
  struct Case {
    const char* name;
    int receptions, extraRecords;
    // Without --whole: record and log lines (title row left out) and what
    // standard error says.
    size_t records, logs;
    const char* said;
  };
  const Case cases[] = {
      // 4,200 records: every record is read, the logs stop at the table.
      {"log table full", 2100, 0, 4201, 2001, "99 logs were left out"},
      // 23,100 records: "Over" stops the reading first.
      {"record table full", 2100, 10, 20001, 1666, "Over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BeyondLimits rec(c.receptions, c.extraRecords);
    Write("long.wav", rec.bytes);

    const CliResult cut = Scan("--force --records r.csv --logs l.csv long.wav");
    EXPECT_EQ(cut.status, 1) << cut.err;
    EXPECT_NE(cut.err.find(c.said), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find("--whole"), std::string::npos) << cut.err;
    EXPECT_EQ(Lines(dir / "r.csv").size(), c.records + 1);
    EXPECT_EQ(Lines(dir / "l.csv").size(), c.logs + 1);

    const CliResult whole = Scan("--whole --force --records r.csv --logs l.csv long.wav");
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.err, "");
    const std::vector<std::string> records = Lines(dir / "r.csv");
    const std::vector<std::string> logs = Lines(dir / "l.csv");
    // Every record and the closing one; every reception a log, the last
    // one the last reception.
    EXPECT_EQ(records.size(), size_t(c.receptions) * (2 + c.extraRecords) + 2);
    EXPECT_NE(records.back().find("Wav END"), std::string::npos) << records.back();
    ASSERT_EQ(logs.size(), size_t(c.receptions) + 1);
    EXPECT_EQ(logs.back().rfind(FormatDateTime("yyyy/mm/dd hh:nn:ss", rec.startTimes.back()), 0),
              0u)
        << logs.back();
  }
}

TEST_F(ScanCli, WholeChangesNothingUnderTheLimits) {
  // The same bytes either way, for every list and the name.
  const BeyondLimits rec(300, 3);
  Write("short.wav", rec.bytes);
  const char* outputs = "--records - --logs - --beacons - --name short.wav";
  const CliResult plain = Scan(outputs);
  const CliResult whole = Scan(std::string("--whole ") + outputs);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(plain.out, whole.out);
}
