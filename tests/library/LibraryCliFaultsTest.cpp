// The companion's library outputs against what breaks them: a recording
// changed since it was indexed, an output that cannot all be written,
// names planted where a clip is written first, outputs that are the
// sources or a database, another program's WAL database, and fields that
// a CSV reader or a spreadsheet would misread.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "library/CsvRows.h"
#include "library/LibraryDatabase.h"
#include "sys/FileLock.h"

namespace mv::testing {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<fs::path> WavsIn(const fs::path& folder) {
  std::vector<fs::path> out;
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".wav") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Rows of an RFC 4180 text, as any CSV reader splits it.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  return SplitCsvRows(text).Fields;
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  const std::string s = Slurp(p);
  return {s.begin(), s.end()};
}

void WriteText(const fs::path& p, const std::string& text) {
  WriteBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
}

class LibraryCliFaults : public LibraryCli {
 protected:
  // Two recordings indexed; the number of logs each holds.
  std::pair<int, int> IndexTwo() {
    WriteBytes(lib / "REC0001.wav", Varied(1));
    WriteBytes(lib / "REC0002.wav", Varied(2));
    EXPECT_EQ(Run("--index library.db card").status, 0);
    const std::string csv = Run("--search library.db --logs -").out;
    int first = 0, second = 0;
    for (const auto& row : ReadCsv(csv))
      (Has(row[0], "REC0001") ? first : second) += Has(row[0], "REC000");
    return {first, second};
  }
};

// A recording replaced by another of the same name gave "2 clips written"
// of the other's sound, exit 0; one cut short gave WAVs without samples.
TEST_F(LibraryCliFaults, SoundIsNeverCutFromARecordingChangedSinceItWasIndexed) {
  struct Case {
    const char* name;
    std::vector<uint8_t> (*content)(const std::vector<uint8_t>&);
    const char* says;
  };
  const Case kCases[] = {
      {"replaced", [](const std::vector<uint8_t>&) { return Varied(5); },
       "REC0002.wav: changed since it was indexed; index it again"},
      {"cut",
       [](const std::vector<uint8_t>& old) {
         return std::vector<uint8_t>(old.begin(), old.begin() + 300000);
       },
       "REC0002.wav: cut short since it was indexed"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(lib);
    fs::remove(db);
    fs::remove(dir / "joined.wav");
    const auto [first, second] = IndexTwo();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const fs::path changed = lib / "REC0002.wav";
    const auto time = fs::last_write_time(changed);
    WriteBytes(changed, c.content(ReadBytes(changed)));
    fs::last_write_time(changed, time + std::chrono::seconds(2));
    const fs::path clips = dir / (std::string("clips-") + c.name);
    const CliResult r = Run("--search library.db --clips " + Quoted(clips.string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, c.says)) << r.err;
    EXPECT_EQ(WavsIn(clips).size(), static_cast<size_t>(first));
    const CliResult joined = Run("--search library.db --joined joined.wav");
    EXPECT_EQ(joined.status, 1);
    EXPECT_TRUE(Has(joined.err, c.says)) << joined.err;
  }
}

// With --clips or --joined, --logs OUT was not written at all once one
// recording could not be read, and nothing said so.
TEST_F(LibraryCliFaults, EveryOutputAskedForIsWrittenOrNamed) {
  IndexTwo();
  fs::remove(lib / "REC0002.wav");
  const std::string expected = Run("--search library.db --logs -").out;
  for (const char* sound : {"--clips clips", "--joined joined.wav"}) {
    SCOPED_TRACE(sound);
    fs::remove(dir / "out.csv");
    const CliResult r = Run(std::string("--search library.db ") + sound + " --logs out.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "REC0002.wav")) << r.err;
    EXPECT_EQ(Slurp(dir / "out.csv"), expected);
  }
}

// A link planted at the hidden name a clip was written under sent the clip
// outside the folder; a file there was renamed into a clip and lost.
TEST_F(LibraryCliFaults, ClipsAreNeverWrittenThroughANameThatIsThere) {
  IndexTwo();
  ASSERT_EQ(Run("--search library.db --clips first").status, 0);
  const fs::path clips = dir / "clips";
  fs::create_directories(clips);
  const fs::path outside = dir / "outside.txt";
  WriteText(outside, "outside");
  std::vector<fs::path> planted;
  int n = 0;
  for (const fs::path& clip : WavsIn(dir / "first")) {
    const fs::path part = clips / ("." + clip.filename().string() + ".part");
    if (n++ % 2)
      fs::create_symlink(outside, part);
    else
      WriteText(part, "keep me");
    planted.push_back(part);
  }
  const CliResult r = Run("--search library.db --clips clips");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(outside), "outside");
  n = 0;
  for (const fs::path& part : planted) {
    if (n++ % 2 == 0) {
      EXPECT_EQ(Slurp(part), "keep me") << part;
    }
  }
  const std::vector<fs::path> written = WavsIn(clips);
  ASSERT_EQ(written.size(), WavsIn(dir / "first").size());
  for (size_t i = 0; i < written.size(); ++i)
    EXPECT_TRUE(Slurp(written[i]) == Slurp(WavsIn(dir / "first")[i])) << written[i];
}

// `--joined REC --force` cut the recording down to the joined sound of
// its own logs, the index still describing the old one.
TEST_F(LibraryCliFaults, NoOutputReplacesOneOfItsSourcesEvenWithForce) {
  IndexTwo();
  const std::string before = Slurp(lib / "REC0001.wav");
  for (const char* args : {"--joined card/REC0001.wav --force", "--joined card/REC0001.wav"}) {
    SCOPED_TRACE(args);
    const CliResult r = Run(std::string("--search library.db ") + args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Has(r.err, "card/REC0001.wav")) << r.err;
    EXPECT_TRUE(Slurp(lib / "REC0001.wav") == before);
  }
}

// `--joined text.txt` replaced a text of the user's without a word: the
// search's outputs replace only an empty file or one of their own kind.
TEST_F(LibraryCliFaults, SearchOutputsReplaceOnlyTheirOwnKindUnlessForced) {
  IndexTwo();
  const std::string notes = "Dear diary,\nthe repeater was busy.\n";
  for (const char* args : {"--joined text.txt", "--logs text.txt"}) {
    SCOPED_TRACE(args);
    std::ofstream(dir / "text.txt", std::ios::binary) << notes;
    const CliResult r = Run(std::string("--search library.db ") + args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Has(r.err, "text.txt is not a")) << r.err;
    EXPECT_EQ(Slurp(dir / "text.txt"), notes);
    EXPECT_EQ(Run(std::string("--search library.db --force ") + args).status, 0);
    EXPECT_NE(Slurp(dir / "text.txt"), notes);
  }
}

// `--labels victimlib.db d3.wav` replaced a library (its names with it).
TEST_F(LibraryCliFaults, ADatabaseIsReplacedOnlyWithForce) {
  IndexTwo();
  fs::copy_file(db, dir / "victim.db");
  const std::string victim = Slurp(dir / "victim.db");
  const struct {
    const char* args;
    int status;
  } kCases[] = {
      {"--labels victim.db card/REC0001.wav", 2},
      {"--logs victim.db card/REC0001.wav", 2},
      {"--search library.db --logs victim.db", 2},
      {"--labels victim.db --force card/REC0001.wav", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 2) {
      EXPECT_TRUE(Has(r.err, "victim.db is a database; --force replaces it")) << r.err;
      EXPECT_TRUE(Slurp(dir / "victim.db") == victim);
    } else {
      EXPECT_FALSE(Slurp(dir / "victim.db") == victim);
    }
  }
}

// Refused, but SQLite had made -wal and -shm beside it first.
TEST_F(LibraryCliFaults, AnotherProgramsWalDatabaseGetsNoFilesBesideIt) {
  WriteBytes(lib / "a.wav", Varied(1));
  const struct {
    const char* name;
    const char* sql;
  } kCases[] = {
      {"id.db", "PRAGMA application_id=1234; CREATE TABLE notes(x);"},
      {"plain.db", "CREATE TABLE notes(x);"},
      {"newer.db", "CREATE TABLE recordings(x); PRAGMA user_version=3;"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((dir / c.name).c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
    ASSERT_FALSE(fs::exists(dir / (std::string(c.name) + "-wal")));
    const std::string before = Slurp(dir / c.name);
    for (const std::string& args : {std::string("--index ") + c.name + " card",
                                    std::string("--search ") + c.name + " --logs -",
                                    std::string("--index ") + c.name + " --rebuild card"}) {
      const CliResult r = Run(args);
      EXPECT_EQ(r.status, 1) << args;
      for (const char* side : {"-wal", "-shm"})
        EXPECT_FALSE(fs::exists(dir / (std::string(c.name) + side))) << args << side;
      EXPECT_TRUE(Slurp(dir / c.name) == before) << args;
    }
  }
}

// 8 rows of 11 fields under 10 titles: a beacon's position text holds a
// comma and was written unquoted; a name's line feed split its row.
TEST_F(LibraryCliFaults, TheSearchIsOneCsvRowPerLogForAnyReader) {
  WriteBytes(lib / "REC0001.wav", Varied(1, true));
  WriteBytes(lib / "REC0002.wav", Varied(2, true));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  {
    std::string error;
    const auto opened = LibraryDatabase::Open(db, LibraryDatabase::Access::ReadWrite, error);
    ASSERT_TRUE(opened) << error;
    // Every frequency the logs have gets a name that would be run or split.
    std::vector<std::pair<int64_t, std::string>> names;
    const char* kNames[] = {"=HYPERLINK(\"x\")", "+1",       "@SUM(A1)", "-2+3",
                            "two\nlines",        "bell\x07", "tab\tcr\r"};
    for (int i = 0; i < 40; ++i)
      names.emplace_back(145500000 + (i % 3) * 12500 + (i / 3) * 100000, kNames[i % 7]);
    opened->ReplaceNames(LibraryDatabase::NameKind::Channels, names);
  }
  const CliResult r = Run("--search library.db --names --logs -");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = ReadCsv(r.out);
  ASSERT_GT(rows.size(), 10u);
  // Line breaks only between rows.
  for (size_t i = 0; i < r.out.size(); ++i) {
    if (r.out[i] == '\r') {
      EXPECT_EQ(r.out[i + 1], '\n') << i;
    }
    if (r.out[i] == '\n') {
      EXPECT_EQ(r.out[i - 1], '\r') << i;
    }
  }
  bool comma = false;
  for (const auto& row : rows) {
    EXPECT_EQ(row.size(), rows[0].size()) << row[0];
    for (const std::string& field : row) {
      comma = comma || Has(field, ",");
      for (const char ch : field) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << field;
      const bool number = field.find_first_not_of("-0123456789.") == std::string::npos;
      if (!field.empty() && std::string("=+-@").find(field[0]) != std::string::npos && !number)
        ADD_FAILURE() << "a spreadsheet would run " << field;
    }
  }
  EXPECT_TRUE(comma) << "no field with a comma: the case is not shown";
}

// An --index during a --rebuild reported "1 read" and lost it: it now
// waits for the other run, and says so.
TEST_F(LibraryCliFaults, AnIndexingWaitsForAnotherRunAndSaysSo) {
  WriteBytes(lib / "a.wav", Varied(1));
  FileLock other;  // what a rebuild in another process holds
  int error = 0;
  ASSERT_EQ(other.TryTake(dir.string(), error), FileLockOutcome::Taken) << error;
  std::future<CliResult> run =
      std::async(std::launch::async, [this] { return Run("--index library.db card 2>err.txt"); });
  // Until it says it waits: nothing is written meanwhile.
  while (!Has(Slurp(dir / "err.txt"), "Waiting"))
    ASSERT_EQ(run.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  EXPECT_FALSE(fs::exists(db));
  other.Release();
  const CliResult r = run.get();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Slurp(dir / "err.txt"),
            "Waiting for another indexing or rebuild of the library \"library.db\" to end\n");
  EXPECT_TRUE(Has(r.out, "1 read")) << r.out;
}

// --index in a folder that takes no files said "unable to open database
// file"; a rebuild on a full disk named its hidden temporary file.
TEST_F(LibraryCliFaults, MessagesNameTheLibraryAndWhy) {
  WriteBytes(lib / "a.wav", Varied(1));
  const fs::path ro = dir / "ro";
  fs::create_directories(ro);
  if (std::system(("chattr +i " + Quoted(ro.string()) + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "chattr +i is not possible here";
  const CliResult index = Run("--index ro/library.db card");
  (void)!std::system(("chattr -i " + Quoted(ro.string())).c_str());
  EXPECT_EQ(index.status, 1);
  EXPECT_EQ(index.err,
            "Cannot use the library \"ro/library.db\": its folder \"ro\" is read-only\n");

  const fs::path small = dir / "small";
  fs::create_directories(small);
  if (std::system(("mount -t tmpfs -o size=400k tmpfs " + Quoted(small.string()) + " 2>/dev/null")
                      .c_str()) != 0)
    GTEST_SKIP() << "no small file system can be mounted here";
  ASSERT_EQ(Run("--index small/library.db card").status, 0);
  // Fill what is left.
  (void)!std::system(
      ("dd if=/dev/zero of=" + Quoted((small / "filler").string()) + " bs=4k 2>/dev/null").c_str());
  const CliResult rebuild = Run("--index small/library.db --rebuild card");
  (void)!std::system(("umount " + Quoted(small.string())).c_str());
  EXPECT_EQ(rebuild.status, 1);
  EXPECT_TRUE(rebuild.err.starts_with("Cannot write the library \"small/library.db\": "))
      << rebuild.err;
  EXPECT_FALSE(Has(rebuild.err, ".rebuild-")) << rebuild.err;
}

}  // namespace
}  // namespace mv::testing
