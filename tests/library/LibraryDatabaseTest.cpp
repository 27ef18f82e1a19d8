// Opening a library: what is refused untouched, what is taken, how a path
// is named to SQLite, damage, and libraries the user may only read.
#include "library/LibraryDatabase.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LibraryContent.h"
#include "library/LibrarySearch.h"
#include "library/SqliteError.h"
#include "support/TestFiles.h"

namespace mv::testing {
namespace {

namespace fs = std::filesystem;
using Access = LibraryDatabase::Access;
using Outcome = LibraryOpenOutcome;

struct Opened {
  Outcome outcome = Outcome::Failed;
  std::string error;
  bool ended = false;  // false: it did not answer within ten seconds
};

// OpenLibrary in a child process that may take ten seconds: a library
// that would hold the open up (a named pipe) fails the test instead of
// hanging it.
Opened OpenInChild(const std::string& path, Access access) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    ::alarm(10);
    const LibraryOpenResult r = LibraryDatabase::OpenLibrary(path, access);
    const int outcome = static_cast<int>(r.Outcome);
    (void)!::write(out[1], &outcome, sizeof outcome);
    (void)!::write(out[1], r.Error.data(), r.Error.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string bytes;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
    bytes.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Opened o;
  o.ended = WIFEXITED(status) && bytes.size() >= sizeof(int);
  if (!o.ended) return o;
  int outcome = 0;
  std::memcpy(&outcome, bytes.data(), sizeof outcome);
  o.outcome = static_cast<Outcome>(outcome);
  o.error = bytes.substr(sizeof outcome);
  return o;
}

void Sql(const fs::path& p, const std::string& statements) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &h), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(h, statements.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(h);
}

int64_t PragmaOf(const fs::path& p, const char* pragma) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(p.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, (std::string("PRAGMA ") + pragma).c_str(), -1, &st, nullptr);
  const int64_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(h);
  return v;
}

// The library schema of version 1 with `edit` made to its text.
std::string SchemaV1(const std::string& drop = {}) {
  std::string sql = LibraryMigrationSql(1);
  if (!drop.empty()) sql.erase(sql.find(drop), drop.size());
  return sql;
}

std::vector<std::string> SideFiles(const fs::path& p) {
  std::vector<std::string> out;
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    if (fs::exists(p.string() + suffix)) out.push_back(p.string() + suffix);
  return out;
}

class LibraryOpen : public ::testing::Test {
 protected:
  TestFolder folder{"mv-libdb"};
  const fs::path dir = folder.Path();
};

TEST_F(LibraryOpen, WhatIsNoLibraryOfThisProgramIsRefusedUntouched) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    Outcome outcome;
    std::string says;
  };
  const auto sql = [](std::string statements) {
    return [statements](const fs::path& p) { Sql(p, statements); };
  };
  const std::string id = std::to_string(kLibraryApplicationId);
  const Case kCases[] = {
      {"text", [](const fs::path& p) { WriteBytes(p, std::vector<uint8_t>(5000, 'x')); },
       Outcome::NotADatabase, "it is not a library of recordings (not a database)"},
      // Another program's notes, in the version this program writes.
      {"notes.db", sql("CREATE TABLE notes(x); PRAGMA user_version=1;"), Outcome::NotOurs,
       "not a library of this program"},
      {"our tables, another application id",
       sql(SchemaV1() + "PRAGMA user_version=1; PRAGMA application_id=1234;"), Outcome::NotOurs,
       "not a library of this program"},
      {"our tables less a column",
       sql(SchemaV1("  level INTEGER NOT NULL,\n") + "PRAGMA user_version=1;"), Outcome::NotOurs,
       "not a library of this program"},
      {"newer",
       sql("CREATE TABLE recordings(x); PRAGMA user_version=" +
           std::to_string(kLibrarySchemaVersion + 1) + "; PRAGMA application_id=" + id + ";"),
       Outcome::Newer,
       "a newer version of the program made it (library version " +
           std::to_string(kLibrarySchemaVersion + 1)},
      {"unversioned", sql("CREATE TABLE addresses(name, street);"), Outcome::NotOurs,
       "it is a database, but not a library of recordings"},
      {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       Outcome::NotRegular, "not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, Outcome::NotRegular,
       "not a regular file"},
  };
  for (const Case& c : kCases) {
    const fs::path file = dir / c.name;
    c.make(file);
    const bool regular = fs::is_regular_file(file);
    const std::string before = regular ? Slurp(file) : std::string();
    for (const Access access : {Access::ReadOnly, Access::ReadWrite}) {
      const Opened o = OpenInChild(file.string(), access);
      ASSERT_TRUE(o.ended) << c.name << ": the open did not end";
      EXPECT_EQ(o.outcome, c.outcome) << c.name;
      EXPECT_EQ(o.error,
                "Cannot use the library \"" + file.string() + "\": " + c.says +
                    (c.outcome == Outcome::Newer ? ", this program reads up to " +
                                                       std::to_string(kLibrarySchemaVersion) + ")"
                                                 : ""))
          << c.name;
      if (regular) {
        EXPECT_EQ(Slurp(file), before) << c.name;  // header bytes and all
      }
      EXPECT_EQ(SideFiles(file), std::vector<std::string>{}) << c.name;
    }
  }
}

TEST_F(LibraryOpen, LibrariesOfThisProgramAreTakenAndGetTheApplicationId) {
  // No file: a read-only open makes none; one for writing makes a library.
  const fs::path fresh = dir / "fresh.db";
  EXPECT_EQ(LibraryDatabase::OpenLibrary(fresh.string(), Access::ReadOnly).Outcome,
            Outcome::Failed);
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(LibraryDatabase::OpenLibrary(fresh.string(), Access::ReadWrite).Outcome,
            Outcome::Opened);
  EXPECT_EQ(PragmaOf(fresh, "application_id"), kLibraryApplicationId);
  EXPECT_EQ(PragmaOf(fresh, "user_version"), kLibrarySchemaVersion);

  // An empty file is a new library.
  const fs::path empty = dir / "empty.db";
  WriteBytes(empty, {});
  EXPECT_EQ(LibraryDatabase::OpenLibrary(empty.string(), Access::ReadOnly).Outcome,
            Outcome::NoIndexYet);
  EXPECT_EQ(LibraryDatabase::OpenLibrary(empty.string(), Access::ReadWrite).Outcome,
            Outcome::Opened);

  // Libraries made before the application id: searched as they are, and
  // given the id when opened for writing. A user's own table beside ours
  // does no harm.
  for (const std::string extra : {"", "CREATE TABLE my_notes(x);"}) {
    const fs::path old = dir / ("old" + std::to_string(extra.size()) + ".db");
    Sql(old, SchemaV1() + extra + "PRAGMA user_version=1;");
    const std::string before = Slurp(old);
    const LibraryOpenResult ro = LibraryDatabase::OpenLibrary(old.string(), Access::ReadOnly);
    EXPECT_EQ(ro.Outcome, Outcome::Opened) << ro.Error;
    EXPECT_EQ(Slurp(old), before);
    const LibraryOpenResult rw = LibraryDatabase::OpenLibrary(old.string(), Access::ReadWrite);
    EXPECT_EQ(rw.Outcome, Outcome::Opened) << rw.Error;
    EXPECT_EQ(PragmaOf(old, "application_id"), kLibraryApplicationId);
  }
}

// "file:x.db?mode=memory" was read as an SQLite URI: an index in memory
// that stored nothing. Every name is a file name.
TEST_F(LibraryOpen, PathsAreFileNamesNeverUris) {
  const fs::path home = fs::current_path();
  fs::current_path(dir);
  const char* const kNames[] = {"file:x.db?mode=memory",
                                "file:y.db",
                                "a%20b.db",
                                "q?x#y.db",
                                "sp ace.db",
                                "bad\xff"
                                "name.db",
                                "file::memory:"};
  for (const char* name : kNames) {
    {
      std::string error;
      const auto db = LibraryDatabase::Open(name, Access::ReadWrite, error);
      ASSERT_TRUE(db) << name << ": " << error;
      db->Store({MadeRecording("/card/a.wav", MadeLogs(3))});
    }
    EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
    std::string error;
    const auto db = LibraryDatabase::Open(name, Access::ReadOnly, error);
    ASSERT_TRUE(db) << name << ": " << error;
    EXPECT_EQ(db->LogTotal(), 3) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "x.db"));
  EXPECT_FALSE(fs::exists(dir / "a b.db"));
  fs::current_path(home);
}

// One garbled leaf page of the logs: an index run used to say "unchanged"
// while every search failed with "database disk image is malformed".
TEST_F(LibraryOpen, DamageIsFoundWhenOpeningForWritingAndEverywhereSaysRebuild) {
  const fs::path lib = dir / "library.db";
  MakeLibrary(lib.string(), {MadeRecording("/card/a.wav", MadeLogs(3000)),
                             MadeRecording("/card/b.wav", MadeLogs(3000, 1))});
  GarbleLogsPage(lib.string(), 20);

  const LibraryOpenResult rw = LibraryDatabase::OpenLibrary(lib.string(), Access::ReadWrite);
  EXPECT_EQ(rw.Outcome, Outcome::Damaged);
  EXPECT_NE(rw.Error.find("it is damaged"), std::string::npos) << rw.Error;
  EXPECT_NE(rw.Error.find(kLibraryRebuildAdvice), std::string::npos) << rw.Error;

  const LibraryOpenResult ro = LibraryDatabase::OpenLibrary(lib.string(), Access::ReadOnly);
  ASSERT_EQ(ro.Outcome, Outcome::Opened);
  try {
    SearchLibrary(*ro.Db, {});
    ADD_FAILURE() << "the search read a damaged page";
  } catch (const SqliteError& e) {
    EXPECT_EQ(e.Code(), SQLITE_CORRUPT);
    EXPECT_NE(std::string(e.what()).find(kLibraryRebuildAdvice), std::string::npos) << e.what();
  }
}

// A read-only mount or another user's folder: no -wal or -shm can be made
// beside the library, and SQLite failed to open it even to read.
TEST_F(LibraryOpen, ALibraryInAFolderThatTakesNoFilesIsSearched) {
  const fs::path ro = dir / "ro";
  const fs::path lib = ro / "library.db";
  fs::create_directories(ro);
  MakeLibrary(lib.string(), {MadeRecording("/card/a.wav", MadeLogs(5))});
  ASSERT_EQ(SideFiles(lib), std::vector<std::string>{});

  // The decision made by the test: what the open does with it.
  LibraryOpenOptions cannot;
  cannot.CanWriteBeside = [](const std::string&) { return false; };
  {
    const LibraryOpenResult r =
        LibraryDatabase::OpenLibrary(lib.string(), Access::ReadOnly, cannot);
    ASSERT_EQ(r.Outcome, Outcome::Opened) << r.Error;
    EXPECT_EQ(SearchLibrary(*r.Db, {}).size(), 5u);
    EXPECT_EQ(SideFiles(lib), std::vector<std::string>{});
  }

  // The folder made immutable (chattr +i keeps even root from making
  // files in it), where the file system and the user's rights allow it.
  if (std::system(("chattr +i '" + ro.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "chattr +i is not possible here; the decision above stood in for it";
  struct Undo {
    std::string cmd;
    ~Undo() { (void)!std::system(cmd.c_str()); }
  } undo{"chattr -i '" + ro.string() + "'"};
  {
    const LibraryOpenResult r = LibraryDatabase::OpenLibrary(lib.string(), Access::ReadOnly);
    ASSERT_EQ(r.Outcome, Outcome::Opened) << r.Error;
    EXPECT_EQ(SearchLibrary(*r.Db, {}).size(), 5u);
  }
  // Opened as before (as if the folder took files), the same library
  // cannot be read: the case the decision is there for.
  LibraryOpenOptions can;
  can.CanWriteBeside = [](const std::string&) { return true; };
  const LibraryOpenResult r = LibraryDatabase::OpenLibrary(lib.string(), Access::ReadOnly, can);
  bool failed = r.Outcome != Outcome::Opened;
  if (!failed) {
    try {
      SearchLibrary(*r.Db, {});
    } catch (const SqliteError&) {
      failed = true;
    }
  }
  EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace mv::testing
