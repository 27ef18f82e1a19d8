// The indexer while the file system fails at random places, while another
// program makes and removes folders, and among named pipes: it never loses
// a recording that is still there, never drops one it could not check,
// reports every path it could not read, and never hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FailingFileSystem.h"
#include "IndexWithin.h"
#include "LibraryContent.h"
#include "LibraryRecordings.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryRebuild.h"
#include "library/LibrarySearch.h"
#include "library/LibraryWalker.h"
#include "library/SqliteError.h"

namespace mv::testing {
namespace {

using Access = LibraryDatabase::Access;

class LibraryStress : public ::testing::Test {
 protected:
  TestFolder folder{"mv-libstress"};
  const fs::path card = folder.Path() / "card";
  const std::string base = (folder.Path() / "base.db").string();
  const std::string db = (folder.Path() / "library.db").string();
  std::vector<std::string> folders, recordings;

  // Twelve folders three deep, two recordings in each (links to one file).
  void SetUp() override {
    WriteBytes(folder.Path() / "one.wav", Varied(1));
    for (int i = 0; i < 12; ++i) {
      fs::path f = card;
      if (i >= 1) f /= "f" + std::to_string(i % 4);
      if (i >= 4) f /= "g" + std::to_string(i);
      fs::create_directories(f);
      folders.push_back(f.string());
      for (const char* name : {"/r1.wav", "/r2.wav"}) {
        recordings.push_back(f.string() + name);
        fs::create_hard_link(folder.Path() / "one.wav", recordings.back());
      }
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::string error;
    const auto first = LibraryDatabase::Open(base, Access::ReadWrite, error);
    ASSERT_TRUE(first) << error;
    ASSERT_EQ(IndexLibrary(*first, {card.string()}, {}).Read, 24);
  }

  std::set<std::string> Stored() const {
    std::string error;
    const auto opened = LibraryDatabase::Open(db, Access::ReadOnly, error);
    std::set<std::string> out;
    if (opened)
      for (const auto& r : opened->Recordings()) out.insert(r.Path);
    return out;
  }
};

TEST_F(LibraryStress, RandomWalkFailuresNeverLoseARecording) {
  std::mt19937 rng(20240301);
  const int kErrors[] = {EACCES, EMFILE, ENFILE, EIO, ELOOP, ENOMEM};
  for (int round = 0; round < 40; ++round) {
    fs::copy_file(base, db, fs::copy_options::overwrite_existing);
    FailingFileSystem failing;
    std::set<std::string> failed;
    for (const std::string& f : folders)
      if (rng() % 5 == 0) {
        failing.ListFailures[f] = {kErrors[rng() % 6], rng() % 4};
        failed.insert(f);
      }
    for (const std::string& r : recordings)
      if (rng() % 10 == 0) {
        failing.StatErrors[r] = kErrors[rng() % 6];
        failed.insert(r);
      }
    IndexOptions options;
    options.FileSystem = &failing;
    options.DropOutsidePaths = rng() % 2 == 0;
    std::string error;
    const auto opened = LibraryDatabase::Open(db, Access::ReadWrite, error);
    ASSERT_TRUE(opened) << error;
    const IndexSummary s = IndexLibrary(*opened, {card.string()}, options);
    const std::string name = "round " + std::to_string(round);
    EXPECT_EQ(s.Dropped, 0) << name;
    EXPECT_EQ(s.Found + s.NotChecked, 24) << name;
    EXPECT_EQ(s.Unchanged, s.Found) << name;
    EXPECT_EQ(Stored().size(), 24u) << name;
    for (const std::string& p : s.Problems)
      EXPECT_TRUE(failed.contains(p.substr(0, p.rfind(": ")))) << name << ": " << p;
    // The topmost failures are always reached, so any failure is heard of.
    EXPECT_EQ(s.Problems.empty(), failed.empty()) << name;
  }
}

// Folders made and removed by another program during --index ended the
// walk in 28 of 100 runs, and the recordings not yet seen were dropped.
TEST_F(LibraryStress, FoldersMadeAndRemovedMeanwhileNeverEndTheWalk) {
  fs::copy_file(base, db, fs::copy_options::overwrite_existing);
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    for (int i = 0; !stop; ++i) {
      // Names that sort among the card's own folders.
      const fs::path f = card / ("f" + std::to_string(i % 4)) / ("tmp" + std::to_string(i % 7));
      std::error_code ec;
      fs::create_directories(f / "a" / "b", ec);
      WriteBytes(f / "a" / "notes.txt", {'x'});
      fs::remove_all(f, ec);
    }
  });
  std::string error;
  const auto opened = LibraryDatabase::Open(db, Access::ReadWrite, error);
  ASSERT_TRUE(opened) << error;
  for (int run = 0; run < 100; ++run) {
    const IndexSummary s = IndexLibrary(*opened, {card.string()}, {});
    EXPECT_EQ(s.Found, 24) << "run " << run;
    EXPECT_EQ(s.Dropped, 0) << "run " << run;
    EXPECT_EQ(s.Problems, std::vector<std::string>{}) << "run " << run;
  }
  stop = true;
  churn.join();
  EXPECT_EQ(Stored().size(), 24u);
}

TEST_F(LibraryStress, PipesAmongTheRecordingsNeverHoldTheIndexerUp) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    fs::copy_file(base, db, fs::copy_options::overwrite_existing);
    // Some recordings are pipes when the walk comes, some become pipes
    // after it (the walk saw a changed regular file).
    FailingFileSystem failing;
    std::vector<std::string> pipes;
    for (const std::string& r : recordings) {
      const unsigned pick = rng() % 8;
      if (pick > 1) continue;
      fs::remove(r);
      ASSERT_EQ(::mkfifo(r.c_str(), 0600), 0);
      pipes.push_back(r);
      if (pick == 1) failing.RegularAtFirst[r] = 999;
    }
    IndexOptions options;
    options.FileSystem = &failing;
    std::string error;
    const auto opened = LibraryDatabase::Open(db, Access::ReadWrite, error);
    ASSERT_TRUE(opened) << error;
    const IndexSummary s = IndexWithin(*opened, {card.string()}, options, pipes);
    const std::string name = "round " + std::to_string(round);
    std::set<std::string> reported;
    for (const std::string& p : s.Problems) reported.insert(p.substr(0, p.rfind(": ")));
    EXPECT_EQ(reported, std::set<std::string>(pipes.begin(), pipes.end())) << name;
    EXPECT_EQ(s.Dropped, 0) << name;
    EXPECT_EQ(s.NotChecked, static_cast<int>(pipes.size())) << name;
    EXPECT_EQ(Stored().size(), 24u) << name;
    for (const std::string& p : pipes) {
      fs::remove(p);
      fs::create_hard_link(folder.Path() / "one.wav", p);
    }
  }
}

// A library file garbled at random (bytes of its pages, its header's
// version and application id, its length): opening it to search or to
// write, searching it and rebuilding it never crash or hang, and a file
// refused for writing is left byte for byte as it was.
TEST_F(LibraryStress, GarbledLibraryFilesAreRefusedUntouchedOrSearchedOrRebuilt) {
  const std::string made = (folder.Path() / "made.db").string();
  MakeLibrary(made, {MadeRecording("/card/a.wav", MadeLogs(400)),
                     MadeRecording("/card/b.wav", MadeLogs(300, 2))});
  const std::string good = Slurp(made);
  // Rebuilt from a folder without recordings: what is looked at here is
  // the old file, not the reading (its recordings are nowhere to be read).
  const fs::path none = folder.Path() / "none";
  fs::create_directories(none);
  std::mt19937 rng(99);
  int refused = 0, opened = 0, rebuilt = 0;
  for (int round = 0; round < 100; ++round) {
    std::string bytes = good;
    switch (rng() % 4) {
      case 0:  // bytes anywhere
        for (int i = 0, n = 1 + static_cast<int>(rng() % 64); i < n; ++i)
          bytes[rng() % bytes.size()] = static_cast<char>(rng());
        break;
      case 1:  // the header: versions, page size, counts, user version, application id
        for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n; ++i)
          bytes[rng() % 100] = static_cast<char>(rng());
        break;
      case 2:  // cut short
        bytes.resize(rng() % bytes.size());
        break;
      default:  // one page garbled whole
      {
        const size_t page = 4096 * (rng() % (bytes.size() / 4096));
        for (size_t i = page; i < page + 4096 && i < bytes.size(); ++i)
          bytes[i] = static_cast<char>(rng());
      }
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(db + suffix);
    WriteBytes(db, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const std::string name = "round " + std::to_string(round);

    if (LibraryOpenResult ro = LibraryDatabase::OpenLibrary(db, Access::ReadOnly); ro.Db) {
      try {
        CountLibraryHits(*ro.Db, {});
        SearchLibrary(*ro.Db, {});
      } catch (const SqliteError&) {
      }
    }
    const LibraryOpenResult rw = LibraryDatabase::OpenLibrary(db, Access::ReadWrite);
    if (rw.Outcome != LibraryOpenOutcome::Opened) {
      ++refused;
      EXPECT_EQ(Slurp(db), bytes) << name << ": " << rw.Error;
      EXPECT_FALSE(rw.Error.empty()) << name;
    } else {
      ++opened;
    }
    const RebuildResult r = RebuildLibrary(db, {none.string()}, {});
    if (r.Outcome == RebuildOutcome::Replaced) {
      ++rebuilt;
      std::string error;
      const auto fresh = LibraryDatabase::Open(db, Access::ReadWrite, error);
      ASSERT_TRUE(fresh) << name << ": " << error;
      // No recording can be read again: what the garbled file still gave
      // is kept as it was, and nothing more.
      EXPECT_LE(fresh->LogTotal(), 700) << name;
      EXPECT_LE(fresh->Recordings().size(), 2u) << name;
    } else {
      EXPECT_EQ(r.Outcome, RebuildOutcome::Refused) << name << ": " << r.Error;
    }
  }
  // Each way out was taken.
  EXPECT_GT(refused, 0);
  EXPECT_GT(opened, 0);
  EXPECT_GT(rebuilt, 0);
}

}  // namespace
}  // namespace mv::testing
