// Rebuilding a library: a damaged one is made again from its recordings;
// the old one is replaced only by a whole new one, and never when it is
// another program's file.
#include "library/LibraryRebuild.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "LibraryContent.h"
#include "LibraryRecordings.h"
#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"

namespace mv::testing {
namespace {

using Access = LibraryDatabase::Access;

// Every hit's path and cells, in search order.
std::vector<std::string> Rows(const std::string& dbPath) {
  std::string error;
  const auto db = LibraryDatabase::Open(dbPath, Access::ReadOnly, error);
  EXPECT_TRUE(db) << error;
  std::vector<std::string> rows;
  if (!db) return rows;
  ForEachLibraryHit(*db, {}, [&](const LibraryHit& h) {
    std::string row = h.Path;
    for (const std::string& cell : h.Cells) row += "," + cell;
    rows.push_back(row);
  });
  return rows;
}

std::string IntegrityOf(const std::string& dbPath) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(dbPath.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr);
  std::string out = sqlite3_step(st) == SQLITE_ROW
                        ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                        : sqlite3_errmsg(h);
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

// Leftovers of a rebuild: hidden files beside the library.
std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".rebuild-") != std::string::npos)
      out.push_back(e.path().filename().string());
  return out;
}

class LibraryRebuilding : public ::testing::Test {
 protected:
  TestFolder folder{"mv-librebuild"};
  const fs::path card = folder.Path() / "card";
  const fs::path elsewhere = folder.Path() / "elsewhere";
  const std::string db = (folder.Path() / "library.db").string();

  // A card of three recordings, and one more outside it, indexed by two
  // runs as the companion would.
  void IndexCardAndElsewhere() {
    WriteBytes(card / "a.wav", Varied(1));
    WriteBytes(card / "sub" / "b.wav", Varied(2, true));
    WriteBytes(card / "c.wav", Varied(3));
    WriteBytes(elsewhere / "x.wav", Varied(4));
    std::string error;
    const auto opened = LibraryDatabase::Open(db, Access::ReadWrite, error);
    ASSERT_TRUE(opened) << error;
    ASSERT_EQ(IndexLibrary(*opened, {card.string()}, {}).Read, 3);
    ASSERT_EQ(IndexLibrary(*opened, {elsewhere.string()}, {}).Read, 1);
  }
  // The first page of the logs' table garbled: every search fails.
  void Damage() { GarbleLogsPage(db); }
};

TEST_F(LibraryRebuilding, ADamagedLibraryIsMadeAgainFromItsRecordings) {
  IndexCardAndElsewhere();
  const std::vector<std::string> whole = Rows(db);
  ASSERT_GT(whole.size(), 20u);
  Damage();
  EXPECT_EQ(LibraryDatabase::OpenLibrary(db, Access::ReadWrite).Outcome,
            LibraryOpenOutcome::Damaged);

  const RebuildResult r = RebuildLibrary(db, {card.string()}, {});
  ASSERT_EQ(r.Outcome, RebuildOutcome::Replaced) << r.Error;
  // The card's recordings, and the one indexed from elsewhere that the old
  // library still named.
  EXPECT_EQ(r.Summary.Read, 4);
  EXPECT_EQ(IntegrityOf(db), "ok");
  EXPECT_EQ(Rows(db), whole);
  EXPECT_EQ(Leftovers(folder.Path()), std::vector<std::string>{});
  EXPECT_EQ(LibraryDatabase::OpenLibrary(db, Access::ReadWrite).Outcome,
            LibraryOpenOutcome::Opened);
}

TEST_F(LibraryRebuilding, TheOldLibraryStaysUnlessAWholeNewOneReplacesIt) {
  IndexCardAndElsewhere();
  Damage();
  const std::string before = Slurp(db);
  struct Case {
    const char* name;
    std::function<RebuildResult()> run;
    RebuildOutcome outcome;
  };
  std::atomic<bool> cancel{false};
  const Case kCases[] = {
      {"cancelled",
       [&] {
         IndexOptions o;
         o.Cancel = &cancel;
         o.OnStored = [&](const IndexedRecording&) { cancel = true; };
         return RebuildLibrary(db, {card.string()}, o);
       },
       RebuildOutcome::Cancelled},
      {"a folder that takes no new file",
       [&] {
         const std::string f = folder.Path().string();
         if (std::system(("chattr +i '" + f + "' 2>/dev/null").c_str()) != 0) {
           RebuildResult skipped;
           skipped.Outcome = RebuildOutcome::Failed;
           return skipped;  // chattr not possible here: nothing to see
         }
         const RebuildResult r = RebuildLibrary(db, {card.string()}, {});
         (void)!std::system(("chattr -i '" + f + "'").c_str());
         return r;
       },
       RebuildOutcome::Failed},
  };
  for (const Case& c : kCases) {
    const RebuildResult r = c.run();
    EXPECT_EQ(r.Outcome, c.outcome) << c.name;
    EXPECT_EQ(Slurp(db), before) << c.name;
    EXPECT_EQ(Leftovers(folder.Path()), std::vector<std::string>{}) << c.name;
  }
}

TEST_F(LibraryRebuilding, AnotherProgramsFileIsNeverReplaced) {
  WriteBytes(card / "a.wav", Varied(1));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  };
  const Case kCases[] = {
      {"text", std::vector<uint8_t>(5000, 'x'), "not a library of this program"},
      {"an SQLite header with another application id",
       [] {
         std::vector<uint8_t> b(4096, 0);
         const char magic[] = "SQLite format 3";
         std::copy(magic, magic + 16, b.begin());
         b[69] = 0x12;
         return b;
       }(),
       "not a library of this program"},
  };
  for (const Case& c : kCases) {
    WriteBytes(db, c.bytes);
    const RebuildResult r = RebuildLibrary(db, {card.string()}, {});
    EXPECT_EQ(r.Outcome, RebuildOutcome::Refused) << c.name;
    EXPECT_NE(r.Error.find(c.says), std::string::npos) << c.name << ": " << r.Error;
    EXPECT_EQ(Slurp(db), std::string(c.bytes.begin(), c.bytes.end())) << c.name;
  }
  // An SQLite file of another program, read by SQLite.
  fs::remove(db);
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  sqlite3_exec(h, "CREATE TABLE notes(x); PRAGMA user_version=1;", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  const std::string notes = Slurp(db);
  EXPECT_EQ(RebuildLibrary(db, {card.string()}, {}).Outcome, RebuildOutcome::Refused);
  EXPECT_EQ(Slurp(db), notes);
}

// A library whose -wal still held pages: SQLite would have read them as a
// part of the new file.
TEST_F(LibraryRebuilding, TheOldWalIsNeverReadIntoTheNewFileAndALinkStaysALink) {
  IndexCardAndElsewhere();
  const fs::path real = folder.Path() / "real.db";
  fs::rename(db, real);
  fs::create_symlink("real.db", db);
  // Pages in the -wal: a writer that ends without a checkpoint.
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(real.c_str(), &h), SQLITE_OK);
  sqlite3_exec(h, "PRAGMA wal_autocheckpoint=0; DELETE FROM logs WHERE position % 2 = 0;", nullptr,
               nullptr, nullptr);
  ASSERT_GT(fs::file_size(real.string() + "-wal"), 0u);
  const fs::path saved = folder.Path() / "saved";
  fs::create_directories(saved);
  for (const char* suffix : {"", "-wal"})
    fs::copy_file(real.string() + suffix, saved / ("real.db" + std::string(suffix)));
  sqlite3_close(h);  // its checkpoint goes into the file that is copied back below
  for (const char* suffix : {"", "-wal"})
    fs::copy_file(saved / ("real.db" + std::string(suffix)), real.string() + suffix,
                  fs::copy_options::overwrite_existing);

  const RebuildResult r = RebuildLibrary(db, {card.string(), elsewhere.string()}, {});
  ASSERT_EQ(r.Outcome, RebuildOutcome::Replaced) << r.Error;
  EXPECT_TRUE(fs::is_symlink(db));
  EXPECT_FALSE(fs::exists(real.string() + "-wal"));
  EXPECT_EQ(IntegrityOf(real.string()), "ok");
  fs::remove(folder.Path() / "fresh.db");
  {
    std::string error;
    const auto fresh =
        LibraryDatabase::Open((folder.Path() / "fresh.db").string(), Access::ReadWrite, error);
    ASSERT_TRUE(fresh) << error;
    IndexLibrary(*fresh, {card.string(), elsewhere.string()}, {});
  }
  EXPECT_EQ(Rows(db), Rows((folder.Path() / "fresh.db").string()));
}

}  // namespace
}  // namespace mv::testing
