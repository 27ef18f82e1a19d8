// The library commands' outputs, held to the rules of the companion's
// others: never the library or a recording read, a recording replaced only
// with --force, descriptor names written in place, standard output checked,
// and the search written while it reads, in memory that does not grow with
// its length.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LibraryFixture.h"

namespace mv::testing {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const std::string kFullDisk = "No space left on device";

TEST_F(LibraryCli, OutputsThatAreTheLibraryOrARecordingReadAreRefused) {
  WriteBytes(lib / "REC0001.wav", Varied(1));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  fs::create_symlink("library.db", dir / "link.db");
  const std::string library = Slurp(db), recording = Slurp(lib / "REC0001.wav");
  struct Case {
    const char* args;
    const char* says;
  };
  const Case kCases[] = {
      {"--search library.db --logs library.db", "the same file as the library library.db"},
      {"--search library.db --force --logs ./library.db", "the same file as the library"},
      {"--search library.db --logs link.db", "the same file as the library"},
      {"--search library.db --logs - >>library.db", "the same file as the library"},
      {"--search library.db --logs /dev/stdout >>library.db", "the same file as the library"},
      {"--index library.db card >>library.db", "output - is the same file as the library"},
      {"--index library.db card/REC0001.wav >>card/REC0001.wav",
       "the same file as the recording card/REC0001.wav"},
  };
  for (const Case& c : kCases) {
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_TRUE(Has(r.err, c.says)) << c.args << ": " << r.err;
    // Compared whole, not printed: a failure would print megabytes.
    EXPECT_TRUE(Slurp(db) == library) << c.args;
    EXPECT_TRUE(Slurp(lib / "REC0001.wav") == recording) << c.args;
  }
}

TEST_F(LibraryCli, SearchReplacesARecordingOnlyWithForce) {
  WriteBytes(lib / "REC0001.wav", Varied(1));
  WriteBytes(lib / "REC0002.wav", Varied(2));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  const std::string recording = Slurp(lib / "REC0002.wav");
  const CliResult refused = Run("--search library.db --logs card/REC0002.wav");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "moltravesco-scan: card/REC0002.wav is a recording; --force replaces it\n");
  EXPECT_TRUE(Slurp(lib / "REC0002.wav") == recording);

  const std::string csv = Run("--search library.db --logs -").out;
  const CliResult forced = Run("--search library.db --force --logs card/REC0002.wav");
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(Slurp(lib / "REC0002.wav"), csv);
}

// Every spelling of standard output, for the scan of one recording and the
// search alike: written where the descriptor stands (appending to a file
// opened to append), and a failure reported, never passed for success.
TEST_F(LibraryCli, StandardOutputSpellingsForEveryCommand) {
  WriteBytes(lib / "REC0001.wav", Varied(1));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  struct Command {
    const char* name;
    std::string before, after;  // the arguments around the output's name
  };
  const Command kCommands[] = {{"scan", "--logs ", " card/REC0001.wav"},
                               {"search", "--search library.db --logs ", ""}};
  const char* const kSpellings[] = {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"};
  for (const Command& c : kCommands) {
    const std::string expected = Run(c.before + "-" + c.after).out;
    ASSERT_GT(expected.size(), 100u) << c.name;
    for (const char* spelling : kSpellings) {
      const std::string args = c.before + spelling + c.after;
      WriteBytes(dir / "all.csv", {'o', 'l', 'd', '\n'});
      const CliResult appended = Run(args + " >>all.csv");
      EXPECT_EQ(appended.status, 0) << args << ": " << appended.err;
      EXPECT_EQ(Slurp(dir / "all.csv"), "old\n" + expected) << args;

      const CliResult full = Run(args + " >/dev/full");
      EXPECT_EQ(full.status, 1) << args;
      EXPECT_TRUE(Has(full.err, kFullDisk)) << args << ": " << full.err;
      if (std::string(spelling) == "-") {
        EXPECT_EQ(full.err,
                  "moltravesco-scan: cannot write to standard output: " + kFullDisk + "\n")
            << args;
      }
    }
  }
  // The indexer's lines: the recordings are indexed all the same.
  const CliResult index = Run("--index fresh.db card >/dev/full");
  EXPECT_EQ(index.status, 1);
  EXPECT_EQ(index.err, "moltravesco-scan: cannot write to standard output: " + kFullDisk + "\n");
  EXPECT_NE(Run("--search fresh.db --logs -").out.find("REC0001.wav"), std::string::npos);
  EXPECT_EQ(Run("--index fresh.db card >/dev/full").status, 1);  // the summary line alone
}

TEST_F(LibraryCli, HelpAndArgumentsOfTheLibraryCommands) {
  const CliResult help = Run("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* part :
       {"--index LIBRARY.db [--rebuild] [--jobs N] PATH...", "--search LIBRARY.db",
        "[--force] --logs OUT.csv", "--rebuild", "~/.local/share/moltravesco/library.db"})
    EXPECT_TRUE(Has(help.out, part)) << part;
  EXPECT_EQ(help.out.find("usage:"), 0u);

  WriteBytes(lib / "REC0001.wav", Varied(1));
  EXPECT_EQ(Run("--index library.db --rebuild card").status, 0);
  EXPECT_EQ(Run("--index library.db --rebuild --jobs 1 card").status, 0);
  EXPECT_EQ(Run("--search library.db --force --logs -").status, 0);
  for (const char* args : {"--index library.db --rebuild", "--search library.db --force",
                           "--search library.db --logs - --force=yes"}) {
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(Has(r.err, "usage: moltravesco-scan --index")) << args << ": " << r.err;
  }
}

// A child run of the companion with its peak memory.
struct Measured {
  int status = -1;
  long maxRssKiB = 0;
};

Measured RunMeasured(const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(MV_SCAN_EXE)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (::chdir(dir.c_str()) != 0 || null < 0) ::_exit(127);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("LC_ALL", "C", 1);
    ::execv(MV_SCAN_EXE, argv.data());
    ::_exit(127);
  }
  int raw = 0;
  struct rusage usage {};
  ::wait4(child, &raw, 0, &usage);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, usage.ru_maxrss};
}

// 131,072 lines (some 20 MB of CSV) take no more memory than none: each piece is written before the
// next is read.
TEST_F(LibraryCli, SearchMemoryDoesNotGrowWithItsLength) {
  WriteBytes(lib / "REC0001.wav", Varied(1));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  // Each round doubles the logs: 8 << 14.
  std::string sql = "BEGIN;";
  for (int i = 0; i < 14; ++i)
    sql +=
        "CREATE TEMP TABLE t AS SELECT * FROM logs;"
        "UPDATE t SET position = position + (SELECT max(position) + 1 FROM logs);"
        "INSERT INTO logs SELECT * FROM t; DROP TABLE t;";
  sql += "COMMIT;";
  ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(h);
  sqlite3_close(h);

  const Measured none =
      RunMeasured(dir, {"--search", "library.db", "--code", "no such code", "--logs", "-"});
  ASSERT_EQ(none.status, 0);
  for (const char* out : {"-", "out.csv"}) {
    const Measured all = RunMeasured(dir, {"--search", "library.db", "--logs", out});
    EXPECT_EQ(all.status, 0) << out;
    EXPECT_LT(all.maxRssKiB, none.maxRssKiB + 12 * 1024)
        << out << ": " << all.maxRssKiB << " KiB against " << none.maxRssKiB << " KiB";
  }
  EXPECT_GT(fs::file_size(dir / "out.csv"), uintmax_t{15} << 20);
}

}  // namespace
}  // namespace mv::testing
