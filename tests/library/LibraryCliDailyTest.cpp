// The companion's library commands for daily use: recordings with
// problems named again on every --index run.
#include <gtest/gtest.h>

#include <string>

#include "LibraryFixture.h"

namespace mv::testing {
namespace {

// The second run said "9 unchanged" and nothing else: the refused and the
// stopped recordings were forgotten.
TEST_F(LibraryCli, IndexNamesTheRecordingsWithProblemsOnEveryRun) {
  WriteMixedFolder();
  ASSERT_EQ(Run("--index library.db card").status, 1);
  const CliResult again = Run("--index library.db card");
  EXPECT_EQ(again.out,
            "9 recordings: 0 read, 9 unchanged, 0 refused, 0 stopped early, 0 dropped\n");
  EXPECT_EQ(again.err,
            lib.string() +
                "/baddate.wav: stopped early (unchanged): '2019/13/02 03:04:05' is not a "
                "valid date and time\n" +
                lib.string() + "/empty.wav: refused (unchanged): Invalid file.\n" + lib.string() +
                "/refused.wav: refused (unchanged): Invalid file.\n");
}

}  // namespace
}  // namespace mv::testing
