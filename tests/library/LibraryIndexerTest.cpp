// The indexer over a card whose folders or files cannot all be looked at:
// what it keeps, what it drops, what it reports; a file that turns into a
// named pipe after the walk; CANCEL.
#include "library/LibraryIndexer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FailingFileSystem.h"
#include "IndexWithin.h"
#include "LibraryRecordings.h"
#include "library/IndexedRecording.h"
#include "library/LibraryDatabase.h"
#include "support/ForeignWavs.h"

namespace mv::testing {
namespace {

using Access = LibraryDatabase::Access;

std::set<std::string> StoredPaths(const std::string& dbPath) {
  std::string error;
  const auto db = LibraryDatabase::Open(dbPath, Access::ReadOnly, error);
  std::set<std::string> out;
  if (!db) return out;
  for (const auto& r : db->Recordings()) out.insert(r.Path);
  return out;
}

class LibraryIndexing : public ::testing::Test {
 protected:
  TestFolder folder{"mv-libindex"};
  const fs::path card = folder.Path() / "card";
  const std::string db = (folder.Path() / "library.db").string();

  std::string At(const std::string& relative) const {
    return relative.empty() ? card.string() : (card / relative).string();
  }
  void WriteCard() {
    fs::remove_all(card);
    int seed = 1;
    for (const char* name :
         {"a.wav", "locked/b.wav", "locked/inner/c.wav", "sub/d.wav", "gone/e.wav"})
      WriteBytes(card / name, Varied(seed++));
  }
  std::unique_ptr<LibraryDatabase> OpenForWriting() {
    std::string error;
    auto opened = LibraryDatabase::Open(db, Access::ReadWrite, error);
    EXPECT_TRUE(opened) << error;
    return opened;
  }
};

// A walk error used to end the walk silently, and every recording not yet
// seen left the index, exit 0.
TEST_F(LibraryIndexing, WhatCouldNotBeLookedAtStaysAndIsReported) {
  struct Case {
    const char* name;
    std::function<void(FailingFileSystem&)> fail;
    int unchanged, dropped, notChecked;
    std::vector<std::string> problems;
  };
  const Case kCases[] = {
      {"a subfolder without read permission",
       [&](FailingFileSystem& f) { f.ListFailures[At("locked")] = {EACCES}; },
       3,
       0,
       2,
       {At("locked") + ": Permission denied"}},
      {"the given folder without read permission",
       [&](FailingFileSystem& f) { f.ListFailures[At("")] = {EACCES}; },
       0,
       0,
       5,
       {At("") + ": Permission denied"}},
      {"no descriptors left for a folder",
       [&](FailingFileSystem& f) { f.ListFailures[At("sub")] = {EMFILE}; },
       4,
       0,
       1,
       {At("sub") + ": Too many open files"}},
      {"a recording that cannot be looked at",
       [&](FailingFileSystem& f) { f.StatErrors[At("a.wav")] = EIO; },
       4,
       0,
       1,
       {At("a.wav") + ": Input/output error"}},
      // The control: a folder that is really gone takes its recording along.
      {"a folder removed", [&](FailingFileSystem&) { fs::remove_all(card / "gone"); }, 4, 1, 0, {}},
  };
  const std::string base = (folder.Path() / "base.db").string();
  for (const bool wholeLibrary : {false, true}) {
    WriteCard();
    IndexOptions options;
    options.DropOutsidePaths = wholeLibrary;
    {
      std::string error;
      const auto first = LibraryDatabase::Open(base, Access::ReadWrite, error);
      ASSERT_TRUE(first) << error;
      ASSERT_EQ(IndexLibrary(*first, {card.string()}, options).Read, 5);
    }
    // The removal is the last case: the others find the card whole.
    for (const Case& c : kCases) {
      const std::string name = std::string(c.name) + (wholeLibrary ? " (window)" : "");
      fs::copy_file(base, db, fs::copy_options::overwrite_existing);
      const std::set<std::string> before = StoredPaths(db);
      ASSERT_EQ(before.size(), 5u);
      FailingFileSystem failing;
      c.fail(failing);
      options.FileSystem = &failing;
      const auto again = OpenForWriting();
      const IndexSummary s = IndexLibrary(*again, {card.string()}, options);
      EXPECT_EQ(s.Unchanged, c.unchanged) << name;
      EXPECT_EQ(s.Dropped, c.dropped) << name;
      EXPECT_EQ(s.NotChecked, c.notChecked) << name;
      EXPECT_EQ(s.Problems, c.problems) << name;
      EXPECT_EQ(StoredPaths(db).size(), before.size() - static_cast<size_t>(c.dropped)) << name;
    }
    fs::remove(base);
  }
}

// A .wav that became a named pipe after the walk held a worker up for ever:
// "Indexing: 11999 of 12000", CANCEL doing nothing.
TEST_F(LibraryIndexing, AFileThatBecomesAPipeAfterTheWalkIsAProblemAndTheRestIsIndexed) {
  WriteCard();
  {
    const auto first = OpenForWriting();
    ASSERT_EQ(IndexLibrary(*first, {card.string()}, {}).Read, 5);
  }
  // b.wav (indexed) and new.wav (not) are pipes by the time they are read;
  // the walk saw regular files of another size.
  const std::string known = At("locked/b.wav"), fresh = At("new.wav");
  fs::remove(known);
  ASSERT_EQ(::mkfifo(known.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(fresh.c_str(), 0600), 0);
  FailingFileSystem failing;
  failing.RegularAtFirst[known] = 12345;
  failing.RegularAtFirst[fresh] = 12345;
  IndexOptions options;
  options.FileSystem = &failing;
  const auto again = OpenForWriting();
  const IndexSummary s = IndexWithin(*again, {card.string()}, options, {known, fresh});
  EXPECT_EQ(s.Found, 6);
  EXPECT_EQ(s.Unchanged, 4);
  EXPECT_EQ(s.Read + s.Refused + s.Stopped, 0);
  EXPECT_EQ(s.Dropped, 0);
  EXPECT_EQ(s.NotChecked, 1);
  EXPECT_EQ(
      std::set<std::string>(s.Problems.begin(), s.Problems.end()),
      (std::set<std::string>{known + ": not a regular file", fresh + ": not a regular file"}));
  const std::set<std::string> stored = StoredPaths(db);
  EXPECT_TRUE(stored.contains(known));
  EXPECT_FALSE(stored.contains(fresh));
}

// A song on the card is no recording read: it is listed apart ("no
// records"), counted with the refused, and kept so that the next run does
// not read it again; the library stays one every version can open.
TEST_F(LibraryIndexing, WavsWithoutRecordsAreListedApartFromTheRecordingsRead) {
  EXPECT_EQ(std::string(RecordingStatusWord(RecordingStatus::NoRecords)), "no records");
  EXPECT_EQ(RecordingStatusFromWord("no records"), RecordingStatus::NoRecords);
  fs::remove_all(card);
  WriteBytes(card / "rec.wav", Varied(1));
  std::map<std::string, RecordingStatus> statuses;
  for (const ForeignWav& w : ForeignWavs()) {
    WriteBytes(card / w.name, w.bytes);
    statuses[At(w.name)] = w.hasRecords ? RecordingStatus::Read : RecordingStatus::NoRecords;
  }
  statuses[At("rec.wav")] = RecordingStatus::Read;
  const int total = static_cast<int>(statuses.size());
  const int withRecords =
      static_cast<int>(std::count_if(statuses.begin(), statuses.end(), [](const auto& e) {
        return e.second == RecordingStatus::Read;
      }));

  std::map<std::string, RecordingStatus> seen;
  IndexOptions options;
  options.OnStored = [&](const IndexedRecording& r) {
    seen[r.File.Path] = r.Status;
    if (r.Status == RecordingStatus::NoRecords) {
      EXPECT_EQ(r.Message, "no records");
      EXPECT_EQ(r.SuggestedName, "");
    }
  };
  {
    const auto first = OpenForWriting();
    const IndexSummary s = IndexLibrary(*first, {card.string()}, options);
    EXPECT_EQ(s.Found, total);
    EXPECT_EQ(s.Read, withRecords);
    EXPECT_EQ(s.Refused, total - withRecords);
    EXPECT_EQ(s.Stopped, 0);
    EXPECT_TRUE(s.Problems.empty());
  }
  EXPECT_EQ(seen, statuses);
  {
    const auto again = OpenForWriting();
    const IndexSummary s = IndexLibrary(*again, {card.string()}, {});
    EXPECT_EQ(s.Unchanged, total);
    EXPECT_EQ(s.Read + s.Refused + s.Stopped, 0);
  }

  // The status column keeps its three words; the message tells the rest.
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT path, status, message, record_count FROM recordings", -1,
                               &st, nullptr),
            SQLITE_OK);
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    const std::string path = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string status = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    const std::string message(static_cast<const char*>(sqlite3_column_blob(st, 2)),
                              static_cast<size_t>(sqlite3_column_bytes(st, 2)));
    SCOPED_TRACE(path);
    if (statuses[path] == RecordingStatus::NoRecords) {
      EXPECT_EQ(status, "refused");
      EXPECT_EQ(message, "no records");
      EXPECT_EQ(sqlite3_column_int(st, 3), 0);
    } else {
      EXPECT_EQ(status, "read");
      EXPECT_GT(sqlite3_column_int(st, 3), 0);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  EXPECT_EQ(rows, total);
}

TEST_F(LibraryIndexing, CancelEndsTheRunWithTheRecordingsBeingRead) {
  WriteBytes(folder.Path() / "one.wav", Varied(1));
  constexpr int kFiles = 40;
  fs::create_directories(card);
  for (int i = 0; i < kFiles; ++i)
    fs::create_hard_link(folder.Path() / "one.wav",
                         card / ("r" + std::to_string(100 + i) + ".wav"));
  // Each file takes a while to get to: a slow disk.
  FailingFileSystem slow;
  slow.ReadDelay = std::chrono::milliseconds(20);
  std::atomic<bool> cancel{false};
  IndexOptions options;
  options.Workers = 2;
  options.FileSystem = &slow;
  options.Cancel = &cancel;
  options.OnStored = [&](const IndexedRecording&) { cancel = true; };
  const auto db1 = OpenForWriting();
  const IndexSummary s = IndexLibrary(*db1, {card.string()}, options);
  EXPECT_TRUE(s.Cancelled);
  // Stored when CANCEL came: the first batch (at most the queue's 4);
  // after it at most what was queued (4) and under way (one per worker).
  EXPECT_GE(s.Read, 1);
  EXPECT_LE(s.Read, 10);
  // The next run reads the rest.
  options.Cancel = nullptr;
  options.OnStored = nullptr;
  const IndexSummary rest = IndexLibrary(*db1, {card.string()}, options);
  EXPECT_EQ(rest.Read + rest.Unchanged, kFiles);
  EXPECT_EQ(rest.Unchanged, s.Read);
}

}  // namespace
}  // namespace mv::testing
