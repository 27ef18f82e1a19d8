// The library commands as a user runs them, checked against what the
// companion writes for each recording on its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "DamagedLibrary.h"
#include "LibraryFixture.h"

namespace mv::testing {
namespace {

// Counts '\n' characters, so a CSV ending in "\r\n" counts its header plus each row;
// "File,START\r\nrow\r\n" gives 2, and a result of 1 means the header alone.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(LibraryCli, IndexOfAMixedFolderEqualsThePerFileLogs) {
  WriteMixedFolder();
  // The mixed folder is indexed into library.db; Run gives the exit status and the captured
  // standard output and error.
  const CliResult index = Run("--index library.db card");
  // refused.wav and empty.wav are refused, baddate.wav stops early: the
  // run says so, and indexes everything else.
  EXPECT_EQ(index.status, 1) << index.err;
  EXPECT_NE(index.out.find(lib.string() + "/refused.wav: refused: Invalid file.\n"),
            std::string::npos)
      << index.out;
  EXPECT_NE(
      index.out.find(lib.string() + "/baddate.wav: 4 logs, stopped early: '2019/13/02 03:04:05'"),
      std::string::npos)
      << index.out;
  // The counts add up: 6 read + 2 refused + 1 stopped early = 9 recordings, and notes.txt is not
  // one of them.
  EXPECT_NE(index.out.find("9 recordings: 6 read, 0 unchanged, 2 refused, 1 stopped early"),
            std::string::npos)
      << index.out;
  EXPECT_EQ(index.out.find("notes.txt"), std::string::npos);

  // "--logs -" writes the CSV to standard output, so it can be compared as text with the per-file
  // expectation.
  const CliResult search = Run("--search library.db --logs -");
  EXPECT_EQ(search.status, 0) << search.err;
  const std::string expected = PerFileExpectation("");
  // Guards the comparison below: two empty outputs would also be equal, so the expectation must
  // hold more than 40 lines.
  EXPECT_GT(Lines(expected), 40);
  EXPECT_EQ(search.out, expected);
  // The path with a comma and quotes is quoted, the others are not.
  EXPECT_NE(search.out.find("\r\n\"" + lib.string() + "/odd, \"\"name\"\".wav\","),
            std::string::npos);

  // Beacon messages are kept with their decoded details.
  sqlite3* h = nullptr;
  // Read-only, so this check cannot change the library that later assertions read.
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // Groups the beacon rows by recording path; min(hex_id) picks one id per recording to check its
  // stored length.
  sqlite3_prepare_v2(h,
                     "SELECT r.path, count(*), min(b.hex_id) FROM beacons b JOIN recordings r "
                     "ON r.id = b.recording_id GROUP BY r.path ORDER BY r.path",
                     -1, &st, nullptr);
  std::vector<std::pair<std::string, int>> beacons;
  while (sqlite3_step(st) == SQLITE_ROW) {
    beacons.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                         sqlite3_column_int(st, 1));
    // The smallest hex id of each recording is stored as 15 bytes of text.
    EXPECT_EQ(sqlite3_column_bytes(st, 2), 15);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  // Only these two recordings have beacons; "REC0002.WAV" sorts before "cut.wav" because ORDER BY
  // uses SQLite's default BINARY collation, where uppercase comes first.
  const std::vector<std::pair<std::string, int>> expectedBeacons = {
      {lib.string() + "/REC0002.WAV", 4}, {lib.string() + "/cut.wav", 2}};
  EXPECT_EQ(beacons, expectedBeacons);
}

TEST_F(LibraryCli, EachFilterAndTheirCombinationsMatchThePerFileRuns) {
  WriteMixedFolder();
  // Status 1, not 0, because the mixed folder holds refused and stopped-early files.
  ASSERT_EQ(Run("--index library.db card").status, 1);
  const char* const kFilters[] = {
      "--modes DMR",
      "--modes ANALOG,TETRA",
      "--modes ''",
      "--freq 145.6",
      "--freq 0145.61",
      "--freq 5%",
      "--freq 1_5",
      "--code ColorCode:03",
      "--code colorcode",
      "--code SLOT1",
      "--code 'Rec Start'",
      "--code NFM",
      "--modes DMR --code ColorCode:13",
      "--modes DMR,D-STAR --freq 146",
      "--modes TETRA --freq 0145.7 --code Group",
      "--freq ''",
  };
  // Texts an SQL LIKE would take for patterns or match without case.
  const std::set<std::string> kNone = {"--modes ''", "--code colorcode", "--freq 5%", "--freq 1_5"};
  // Each filter runs against the library and against the per-file expectation built with the same
  // filter text.
  for (const char* filter : kFilters) {
    const CliResult search = Run(std::string("--search library.db --logs - ") + filter);
    EXPECT_EQ(search.status, 0) << filter << search.err;
    const std::string expected = PerFileExpectation(filter);
    EXPECT_EQ(search.out, expected) << filter;
    // Only the kNone filters give the header alone; each other filter must keep at least one row,
    // so an empty match cannot pass unnoticed.
    EXPECT_EQ(Lines(expected) == 1, kNone.contains(filter)) << filter;
  }
}

TEST_F(LibraryCli, DateRangeKeepsLogsStartingWithinBothEnds) {
  WriteMixedFolder();
  ASSERT_EQ(Run("--index library.db card").status, 1);
  struct Case {
    const char* args;
    std::string from, to;  // START texts kept: from <= START <= to
  };
  // REC0001 starts 2024/02/02 11:00:05 and has receptions every 4 s.
  const Case kCases[] = {
      {"--from '2024/02/02 11:00:09'", "2024/02/02 11:00:09", "9"},
      {"--to '2024/02/02 11:00:09'", "", "2024/02/02 11:00:09"},
      {"--from '2024/02/02 11:00:09' --to '2024/02/02 11:00:17'", "2024/02/02 11:00:09",
       "2024/02/02 11:00:17"},
      {"--from '2024/03/01 00:00:00' --to '2024/05/31 23:59:59' --modes DMR", "2024/03/01 00:00:00",
       "2024/05/31 23:59:59"},
  };
  // Each case is compared with per-file rows whose START text lies between from and to.
  for (const Case& c : kCases) {
    const CliResult search = Run(std::string("--search library.db --logs - ") + c.args);
    EXPECT_EQ(search.status, 0) << c.args << search.err;
    // Only the last case has a mode filter, and it is passed to the expectation too so both sides
    // filter by mode.
    const std::string modes =
        std::string(c.args).find("DMR") != std::string::npos ? "--modes DMR" : "";
    // START is the text before the first comma of a row; a row with an empty START is never kept.
    // The header's first field is not empty, so it is kept too.
    const std::string expected = PerFileExpectation(modes, [&](const std::string& row) {
      const std::string start = row.substr(0, row.find(','));
      // Plain string comparison works on "YYYY/MM/DD hh:mm:ss": from "" keeps every START, and to
      // "9" keeps any START beginning with "2024", making the first two cases open-ended.
      return !start.empty() && start >= c.from && start <= c.to;
    });
    // Every case keeps at least one row besides the header.
    EXPECT_GT(Lines(expected), 1) << c.args;
    EXPECT_EQ(search.out, expected) << c.args;
  }
  // A date without a time is a usage error, which exits 2.
  EXPECT_EQ(Run("--search library.db --from 2024/01/01 --logs -").status, 2);
}

TEST_F(LibraryCli, ReindexReadsOnlyWhatChangedAndDropsWhatIsGone) {
  WriteMixedFolder();
  ASSERT_EQ(Run("--index library.db card").status, 1);

  const CliResult again = Run("--index library.db card");
  EXPECT_EQ(again.status, 0) << again.err;
  // Nothing changed, so all 9 count as unchanged, refused and stopped-early files included, and
  // the run exits 0.
  EXPECT_EQ(again.out,
            "9 recordings: 0 read, 9 unchanged, 0 refused, 0 stopped early, 0 dropped\n");

  // Touched, replaced (same size), deleted, added.
  const fs::path touched = lib / "REC0001.wav", replaced = lib / "sub/deeper/REC0003.wav";
  // Only the modification time moves, 5 seconds on.
  fs::last_write_time(touched, fs::last_write_time(touched) + std::chrono::seconds(5));
  const auto oldTime = fs::last_write_time(replaced);
  WriteBytes(replaced, Varied(9));
  // The replaced file gets its old time plus one second, so its modification time differs from
  // what the library holds.
  fs::last_write_time(replaced, oldTime + std::chrono::seconds(1));
  fs::remove(lib / "damaged.wav");
  WriteBytes(lib / "sub" / "REC0010.wav", Varied(10, true));
  // A recording outside the paths given stays in the index.
  WriteBytes(dir / "elsewhere" / "x.wav", Varied(11));
  // x.wav is stored in the same library but lies outside "card", so the following run over "card"
  // must neither drop nor count it.
  ASSERT_EQ(Run("--index library.db elsewhere").status, 0);

  const CliResult update = Run("--index library.db card");
  EXPECT_EQ(update.status, 0) << update.err;
  std::vector<std::string> lines;
  std::istringstream in(update.out);
  // Per-file lines begin with the absolute path; only the part before ": " is kept, so the outcome
  // text does not enter the comparison.
  for (std::string line; std::getline(in, line);)
    lines.push_back(line.starts_with('/') ? line.substr(0, line.find(": ")) : line);
  // Sorts all but the last line, the summary, so the comparison does not depend on the order of
  // the per-file lines.
  std::sort(lines.begin(), lines.end() - 1);
  const std::vector<std::string> expected = {
      lib.string() + "/REC0001.wav", lib.string() + "/sub/REC0010.wav",
      lib.string() + "/sub/deeper/REC0003.wav",
      "9 recordings: 3 read, 6 unchanged, 0 refused, 0 stopped early, 1 dropped\n"};
  ASSERT_EQ(lines.size(), 4u) << update.out;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1),
            std::vector<std::string>(expected.begin(), expected.end() - 1));
  // getline removed the newline, so it is put back before comparing.
  EXPECT_EQ(lines.back() + "\n", expected.back());

  const CliResult search = Run("--search library.db --logs -");
  const std::string elsewhere = Run("--logs - elsewhere/x.wav").out;
  // The elsewhere rows start where its first path appears in the search output.
  const size_t split = search.out.find(dir.string() + "/elsewhere/");
  ASSERT_NE(split, std::string::npos);
  // card/... sorts before elsewhere/...
  EXPECT_EQ(search.out.substr(0, split), PerFileExpectation(""));
  // The per-file run writes its own header line, which the library's part lacks, hence one line
  // fewer.
  EXPECT_EQ(Lines(search.out.substr(split)), Lines(elsewhere) - 1);
}

TEST_F(LibraryCli, AFileThatIsNoLibraryIsRefusedUntouched) {
  WriteBytes(lib / "a.wav", Varied(1));
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;
  };
  // Builds a case maker that creates a SQLite file at the given path and runs the statements in
  // it.
  const auto sql = [](const char* statements) {
    return [statements](const fs::path& p) {
      sqlite3* h = nullptr;
      ASSERT_EQ(sqlite3_open(p.c_str(), &h), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(h, statements, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(h);
    };
  };
  const Case kCases[] = {
      {"text", [](const fs::path& p) { WriteBytes(p, std::vector<uint8_t>(5000, 'x')); },
       "not a library of recordings (not a database)"},
      // One version past what this program reads (kLibrarySchemaVersion 2).
      {"newer", sql("CREATE TABLE recordings(x); PRAGMA user_version=3;"),
       "a newer version of the program made it (library version 3"},
      {"foreign", sql("CREATE TABLE addresses(name, street);"),
       "it is a database, but not a library of recordings"},
      // Went to WAL (header bytes 19, 20, 28 and 96 changed) before
      // "no such table: recordings".
      {"notes.db", sql("CREATE TABLE notes(x); PRAGMA user_version=1;"),
       "not a library of this program"},
  };
  for (const Case& c : kCases) {
    const fs::path file = dir / c.name;
    c.make(file);
    const std::string before = Slurp(file);
    // Both commands must refuse the file the same way.
    for (const char* command : {"--index", "--search"}) {
      const std::string args =
          std::string(command) + " " + c.name + (command[2] == 'i' ? " card" : " --logs out.csv");
      const CliResult r = Run(args);
      EXPECT_EQ(r.status, 1) << args;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << args << ": " << r.err;
      // The file must be byte for byte as it was, and no WAL sidecar or output file may appear.
      EXPECT_EQ(Slurp(file), before) << args;
      EXPECT_FALSE(fs::exists(dir / (std::string(c.name) + "-wal"))) << args;
      EXPECT_FALSE(fs::exists(dir / "out.csv"));
    }
  }
}

TEST_F(LibraryCli, ALockedLibraryIsReportedAndKeepsItsContent) {
  WriteBytes(lib / "a.wav", Varied(1));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  WriteBytes(lib / "b.wav", Varied(2));
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  // An exclusive transaction holds the lock, so the indexer cannot write while it lasts.
  ASSERT_EQ(sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const CliResult r = Run("--index library.db card");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("database is locked"), std::string::npos) << r.err;
  sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  const CliResult search = Run("--search library.db --logs -");
  // The failed run stored nothing new: b.wav is absent while a.wav, stored before, remains.
  EXPECT_EQ(search.out.find("b.wav"), std::string::npos);
  EXPECT_NE(search.out.find("a.wav"), std::string::npos);
}

TEST_F(LibraryCli, KillingTheIndexerKeepsTheRecordingsStoredBefore) {
  const std::vector<uint8_t> bytes = Varied(1, true);
  // Many files, so that the kill lands while work is left, which the check stored < kFiles asks
  // for.
  constexpr int kFiles = 300;
  // One recording under many names: hard links cost no disk.
  WriteBytes(dir / "one.wav", bytes);
  for (int i = 0; i < kFiles; ++i)
    fs::create_hard_link(dir / "one.wav", lib / ("r" + std::to_string(1000 + i) + ".wav"));
  // Every link has the same content, so each stored copy must have exactly as many rows as this
  // one run.
  const std::string perFileRows = Run("--logs - card/r1000.wav").out;

  int out[2];
  // The child's standard output goes into the pipe so the parent can see the first line; "--jobs
  // 1" runs a single job.
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execl(MV_SCAN_EXE, MV_SCAN_EXE, "--index", db.c_str(), "--jobs", "1", lib.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  // The first line comes once the first recording is committed.
  std::string seen;
  // Reads one byte at a time until the first newline or the end of the pipe, then kills the
  // indexer at once.
  char c;
  while (seen.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) seen += c;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(out[0]);
  // The indexer must have been ended by the signal, not have finished on its own.
  ASSERT_TRUE(WIFSIGNALED(status));
  // The first line is a per-file report "path: ...", not an error.
  ASSERT_NE(seen.find(": "), std::string::npos) << seen;

  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // integrity_check's first row is "ok" only when the file passes the check.
  ASSERT_EQ(sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  sqlite3_finalize(st);
  sqlite3_prepare_v2(h, "SELECT count(*) FROM recordings", -1, &st, nullptr);
  sqlite3_step(st);
  const int stored = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(h);
  // Some recordings were committed, but not all 300.
  EXPECT_GE(stored, 1);
  EXPECT_LT(stored, kFiles);

  // What was stored is whole: every stored recording has all its logs.
  const CliResult search = Run("--search library.db --logs -");
  EXPECT_EQ(search.status, 0) << search.err;
  // Example: with 13 lines per file (header plus 12 rows) and 5 stored, the search must print 1 +
  // 5 * 12 = 61 lines.
  EXPECT_EQ(Lines(search.out) - 1, stored * (Lines(perFileRows) - 1));
  // And the next run reads only the rest.
  const CliResult rest = Run("--index library.db card");
  EXPECT_EQ(rest.status, 0);
  // Example: with 5 stored, the summary reads "300 recordings: 295 read, 5 unchanged".
  EXPECT_NE(
      rest.out.find(std::to_string(kFiles) + " recordings: " + std::to_string(kFiles - stored) +
                    " read, " + std::to_string(stored) + " unchanged"),
      std::string::npos)
      << rest.out;
}

TEST_F(LibraryCli, BadArgumentsExitTwo) {
  for (const char* args :
       {"--index", "--index library.db", "--index library.db --jobs 0 card", "--search library.db",
        "--search library.db --freq", "--search library.db --modes FM --logs -",
        "--search library.db --to 2024/13/01 --logs -"}) {
    // Each malformed command line exits 2 and prints the usage text.
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
  // A library that does not exist yet is no index to search.
  const CliResult missing = Run("--search nothing.db --logs -");
  // A missing library exits 1 and is not created by the search.
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(fs::exists(dir / "nothing.db"));
}

// A named pipe or a device as the library held --search and --index up
// for ever. `timeout` ends a run that hangs with 124.
TEST_F(LibraryCli, APipeOrADeviceAsTheLibraryNeverBlocks) {
  WriteBytes(lib / "a.wav", Varied(1));
  // A named pipe that no one writes to.
  ASSERT_EQ(::mkfifo((dir / "fifo.db").c_str(), 0600), 0);
  for (const char* library : {"fifo.db", "/dev/null"}) {
    for (const std::string& args : {std::string("--search ") + library + " --logs -",
                                    std::string("--index ") + library + " card"}) {
      // A hanging run would end with 124 from timeout; status 1 with the message shows the library
      // was refused without waiting.
      const CliResult r = RunShell(dir, "timeout 20 '" MV_SCAN_EXE "' " + args);
      EXPECT_EQ(r.status, 1) << args;
      EXPECT_NE(
          r.err.find(std::string("Cannot use the library \"") + library + "\": not a regular file"),
          std::string::npos)
          << args << ": " << r.err;
    }
  }
}

// A recording indexed once and then swapped for a named pipe: reported,
// kept, and the other recordings indexed; the run never waits on the pipe.
TEST_F(LibraryCli, APipeAmongTheRecordingsIsReportedAndWhatWasIndexedStays) {
  WriteBytes(lib / "a.wav", Varied(1));
  WriteBytes(lib / "b.wav", Varied(2));
  // Both recordings are stored before b.wav is swapped for a named pipe.
  ASSERT_EQ(Run("--index library.db card").status, 0);
  const std::string before = Run("--search library.db --logs -").out;
  fs::remove(lib / "b.wav");
  ASSERT_EQ(::mkfifo((lib / "b.wav").c_str(), 0600), 0);
  WriteBytes(lib / "c.wav", Varied(3));
  // timeout gives 124 on a hang, which would fail the status check.
  const CliResult r = RunShell(dir, "timeout 60 '" MV_SCAN_EXE "' --index library.db card");
  EXPECT_EQ(r.status, 1);
  // The pipe is the only error reported.
  EXPECT_EQ(r.err, (lib / "b.wav").string() + ": not a regular file\n");
  // c.wav is read and a.wav unchanged; the pipe is not counted among the recordings and b.wav is
  // not dropped.
  EXPECT_NE(r.out.find("2 recordings: 1 read, 1 unchanged, 0 refused, 0 stopped early, 0 dropped"),
            std::string::npos)
      << r.out;
  const std::string after = Run("--search library.db --logs -").out;
  // The rows stored earlier for b.wav are still in the library.
  EXPECT_NE(after.find((lib / "b.wav").string() + ","), std::string::npos);
  // The output grew by c.wav's rows.
  EXPECT_GT(after.size(), before.size());
}

// 40 folders deep under `ulimit -n 30`: the walk held a descriptor per
// level, ended with EMFILE and dropped what it had not reached.
TEST_F(LibraryCli, ADeepTreeUnderALowDescriptorLimitIsIndexedWhole) {
  WriteBytes(lib / "a.wav", Varied(1));
  fs::path deep = lib;
  // 40 nested folders, more levels than the 30 descriptors allowed below.
  for (int i = 0; i < 40; ++i) deep /= "d" + std::to_string(i);
  WriteBytes(deep / "deep.wav", Varied(2));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  WriteBytes(lib / "new.wav", Varied(3));
  // The ulimit applies to the program started in the same shell.
  const CliResult r = RunShell(dir, "ulimit -n 30 && '" MV_SCAN_EXE "' --index library.db card");
  EXPECT_EQ(r.status, 0) << r.err;
  // deep.wav counts as unchanged, not dropped, so the walk reached it despite the limit.
  EXPECT_NE(r.out.find("3 recordings: 1 read, 2 unchanged, 0 refused, 0 stopped early, 0 dropped"),
            std::string::npos)
      << r.out;
}

// After one garbled leaf page of the logs "--index" said "6 unchanged",
// exit 0, while every "--search" failed.
TEST_F(LibraryCli, ADamagedLibrarySaysToRebuildIt) {
  WriteMixedFolder();
  ASSERT_EQ(Run("--index library.db card").status, 1);
  // Damages a page of the logs in the library file.
  GarbleLogsPage(db.string());
  // Snapshot to show that the failing index run writes nothing.
  const std::string before = Slurp(db);
  const CliResult index = Run("--index library.db card");
  EXPECT_EQ(index.status, 1);
  EXPECT_NE(index.err.find("Cannot use the library \"library.db\": it is damaged"),
            std::string::npos)
      << index.err;
  EXPECT_NE(index.err.find("--rebuild"), std::string::npos) << index.err;
  // The damaged library is left exactly as it was.
  EXPECT_EQ(Slurp(db), before);
  const CliResult search = Run("--search library.db --logs -");
  EXPECT_EQ(search.status, 1);
  EXPECT_NE(search.err.find("database disk image is malformed: the library is damaged; rebuild it"),
            std::string::npos)
      << search.err;

  // The rebuild makes it anew from the recordings, and searches work again.
  const CliResult rebuilt = Run("--index library.db --rebuild card");
  // The rebuild prints a summary with a dropped count.
  EXPECT_NE(rebuilt.out.find(" dropped\n"), std::string::npos) << rebuilt.out << rebuilt.err;
  const CliResult again = Run("--search library.db --logs -");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("File,START,"), std::string::npos);
  EXPECT_NE(Slurp(db), before);
}

// "--index 'file:x.db?mode=memory' card" said "2 read" and stored nothing.
TEST_F(LibraryCli, LibraryNamesAreFileNamesNeverUris) {
  WriteBytes(lib / "a.wav", Varied(1));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  const std::string expected = Run("--search library.db --logs -").out;
  // Names that SQLite could read as URIs or that carry a percent escape.
  for (const char* name : {"file:x.db?mode=memory", "file:y.db", "file::memory:", "a%2Fb.db"}) {
    const CliResult index = Run("--index " + Quoted(name) + " card");
    EXPECT_EQ(index.status, 0) << name << index.err;
    // Each name becomes a regular file with exactly that name in the working folder.
    EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
    // Each library holds the same rows as library.db.
    EXPECT_EQ(Run("--search " + Quoted(name) + " --logs -").out, expected) << name;
  }
}

// On a read-only mount (even as root) "unable to open database file".
// chattr +i makes the folder take no new file even for root.
TEST_F(LibraryCli, ALibraryInAFolderThatTakesNoFilesIsSearched) {
  WriteBytes(lib / "a.wav", Varied(1));
  fs::create_directories(dir / "ro");
  ASSERT_EQ(Run("--index ro/library.db card").status, 0);
  const std::string expected = Run("--search ro/library.db --logs -").out;
  ASSERT_GT(Lines(expected), 1);
  const std::string ro = (dir / "ro").string();
  // chattr +i fails without the needed rights or file system support; the test is skipped then.
  if (std::system(("chattr +i '" + ro + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "chattr +i is not possible here (LibraryOpen covers the decision)";
  const CliResult search = Run("--search ro/library.db --logs -");
  (void)!std::system(("chattr -i '" + ro + "'").c_str());
  // The search must read the library even though its folder takes no new file.
  EXPECT_EQ(search.status, 0) << search.err;
  EXPECT_EQ(search.out, expected);
}

// Links to folders were skipped without a word; they are followed once,
// and a loop of links ends.
TEST_F(LibraryCli, LinkedFoldersAreFollowedOnce) {
  WriteBytes(lib / "a.wav", Varied(1));
  WriteBytes(dir / "elsewhere" / "x.wav", Varied(2));
  // "linked" points to a folder outside "card".
  fs::create_symlink("../elsewhere", lib / "linked");
  fs::create_directories(lib / "sub");
  // "up" points back to "card", a loop that the walk must end.
  fs::create_symlink("..", lib / "sub" / "up");
  const CliResult r = Run("--index library.db card");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(lib.string() + "/linked/x.wav: "), std::string::npos) << r.out;
  // Two recordings, a.wav and linked/x.wav; following the loop must not count a.wav a second time.
  EXPECT_NE(r.out.find("2 recordings: 2 read"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace mv::testing
