// The library as the daily tool: a card taken out keeps its recordings
// (offline) until its folder is removed, recordings with problems are named
// on every run, recordings past the window's tables are indexed whole, and
// a library of version 1 opens with every row kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "LibraryContent.h"
#include "LibraryRecordings.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryIndexer.h"
#include "library/LibraryRebuild.h"
#include "library/LibrarySchema.h"
#include "library/LibrarySearch.h"
#include "library/SqliteStatement.h"
#include "recgen/RecordBytes.h"

namespace mv::testing {
namespace {

using Access = LibraryDatabase::Access;

class LibraryDailyUse : public ::testing::Test {
 protected:
  TestFolder folder{"mv-libdaily"};
  const fs::path card = folder.Path() / "card";
  const std::string db = (folder.Path() / "library.db").string();

  std::unique_ptr<LibraryDatabase> Open(Access access = Access::ReadWrite) {
    return OpenLibraryAt(db, access);
  }
  IndexSummary Index(const std::vector<std::string>& paths, bool window) {
    IndexOptions options;
    options.Workers = 2;
    options.DropOutsidePaths = window;
    options.KeepOffline = window;
    const auto opened = Open();
    return IndexLibrary(*opened, paths, options);
  }
  int64_t Hits() { return CountLibraryHits(*Open(Access::ReadOnly), {}); }
};

// RE-INDEX with the card taken out said "2 dropped": every log of it was
// gone from the search until the card came back and was read again.
TEST_F(LibraryDailyUse, AnUnreachableFolderOrFileIsKeptOfflineUntilRemoved) {
  const fs::path single = folder.Path() / "single.wav";
  WriteBytes(card / "a.wav", Varied(1));
  WriteBytes(card / "sub" / "b.wav", Varied(2));
  WriteBytes(single, Varied(3));
  const std::vector<std::string> roots = {card.string(), single.string()};
  ASSERT_EQ(Index(roots, true).Read, 3);
  const int64_t all = Hits();
  ASSERT_GT(all, 0);

  struct Case {
    const char* name;
    bool window;
    int offline, dropped;
  };
  // The companion keeps its documented way: a path that is gone takes its
  // recordings along.
  const Case kCases[] = {{"window", true, 3, 0}, {"companion", false, 0, 3}};
  const std::string base = db + ".base";
  fs::copy_file(db, base);
  for (const Case& c : kCases) {
    fs::copy_file(base, db, fs::copy_options::overwrite_existing);
    fs::rename(card, folder.Path() / "away");
    fs::rename(single, folder.Path() / "away.wav");
    const IndexSummary out = Index(roots, c.window);
    EXPECT_EQ(out.Offline, c.offline) << c.name;
    EXPECT_EQ(out.Dropped, c.dropped) << c.name;
    EXPECT_EQ(Open(Access::ReadOnly)->OfflineIds().size(), static_cast<size_t>(c.offline))
        << c.name;
    EXPECT_EQ(Hits(), c.window ? all : 0) << c.name;
    // Back again: online, nothing read again.
    fs::rename(folder.Path() / "away", card);
    fs::rename(folder.Path() / "away.wav", single);
    const IndexSummary back = Index(roots, c.window);
    EXPECT_EQ(back.Offline, 0) << c.name;
    EXPECT_EQ(back.Unchanged, c.window ? 3 : 0) << c.name;
    EXPECT_TRUE(Open(Access::ReadOnly)->OfflineIds().empty()) << c.name;
    EXPECT_EQ(Hits(), all) << c.name;
  }
  // A file gone from a folder that is there leaves; a removed folder's
  // recordings leave even while it is offline.
  fs::remove(card / "sub" / "b.wav");
  EXPECT_EQ(Index(roots, true).Dropped, 1);
  fs::rename(single, folder.Path() / "away.wav");
  const IndexSummary removed = Index({card.string()}, true);
  EXPECT_EQ(removed.Offline, 0);
  EXPECT_EQ(removed.Dropped, 1);
  EXPECT_EQ(Open(Access::ReadOnly)->Recordings().size(), 1u);
}

// The second run counted a refused and a stopped recording as
// "unchanged", and nothing named them.
TEST_F(LibraryDailyUse, RecordingsWithProblemsAreNamedOnEveryRun) {
  WriteBytes(card / "good.wav", Varied(1));
  RecordingBuilder refused = VariedBuilder(2);
  refused.Faults().RiffId = "RIFX";
  WriteBytes(card / "refused.wav", refused.Build());
  RecordingBuilder badDate = VariedBuilder(3);
  EventFields bad;
  bad.Month = 13;
  badDate.PlaceRecord(38400 * 20, EventRecordBytes(bad));
  WriteBytes(card / "baddate.wav", badDate.Build());
  // A card that filled: the header declares 1.5 s more sound than the file holds.
  const std::vector<uint8_t> whole = Varied(4);
  WriteBytes(card / "cut.wav", std::vector<uint8_t>(whole.begin(), whole.end() - 38400 * 3));

  using P = LibraryDatabase::ProblemRecording;
  const auto brief = [](const std::vector<P>& list) {
    std::vector<std::pair<std::string, RecordingProblem>> out;
    for (const P& p : list) out.emplace_back(fs::path(p.Path).filename(), p.Problem);
    return out;
  };
  const std::vector<std::pair<std::string, RecordingProblem>> expected = {
      {"baddate.wav", RecordingProblem::StoppedEarly},
      {"cut.wav", RecordingProblem::CutShort},
      {"refused.wav", RecordingProblem::Refused}};
  const IndexSummary first = Index({card.string()}, true);
  EXPECT_EQ(first.Refused, 1);
  EXPECT_EQ(first.Stopped, 1);
  EXPECT_TRUE(first.UnchangedProblems.empty());
  const std::vector<P> stored = Open(Access::ReadOnly)->ProblemRecordings();
  EXPECT_EQ(brief(stored), expected);
  for (const P& p : stored) EXPECT_FALSE(p.Message.empty()) << p.Path;
  EXPECT_EQ(stored[1].Message, "1.5 s of the sound its header declares are missing");

  const IndexSummary again = Index({card.string()}, true);
  EXPECT_EQ(again.Unchanged, 4);
  EXPECT_EQ(brief(again.UnchangedProblems), expected);
  EXPECT_EQ(RecordingProblemWord(RecordingProblem::ChangedWhileRead),
            std::string("changed while read"));
  EXPECT_EQ(RecordingProblemWord(RecordingProblem::LogTableFull), std::string("log table full"));
}

// The index held the first 20,000 records of a long recording: the
// beacons after them were never found by a search.
TEST_F(LibraryDailyUse, ARecordingPastTheTablesIsIndexedWhole) {
  constexpr int kRecords = 20500;
  const std::string d6 = HuzuiRecordBytes('6', "");
  RecordingBuilder b;
  b.SetSampleCount(int64_t{kRecords} * 41 + 100);
  b.PlaceRecord(0, EventRecordBytes(EventFields{}));
  for (int i = 1; i < kRecords; ++i)
    b.PlaceRecord(int64_t{i} * 41,
                  i == 100 || i == kRecords - 10
                      ? D4RecordBytes(kValidBeaconMessages[static_cast<size_t>(i) % 8])
                      : d6);
  WriteBytes(card / "long.wav", b.Build());
  const IndexSummary s = Index({card.string()}, true);
  EXPECT_EQ(s.Read, 1);
  EXPECT_EQ(s.Stopped, 0);
  const auto opened = Open(Access::ReadOnly);
  SqliteStatement q(opened->Handle(),
                    "SELECT status, record_count, problem, "
                    "(SELECT count(*) FROM beacons), (SELECT max(record_index) FROM beacons) "
                    "FROM recordings");
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(q.Bytes(0), "read");
  EXPECT_EQ(q.Int(1), kRecords + 1);  // and the closing record
  EXPECT_EQ(q.Int(2), 0);
  EXPECT_EQ(q.Int(3), 2);
  EXPECT_EQ(q.Int(4), kRecords - 10);
  EXPECT_TRUE(opened->ProblemRecordings().empty());
}

// REBUILD makes the index anew from the recordings; the names the user
// imported and the logs heard come from no recording and were lost.
TEST_F(LibraryDailyUse, ARebuildKeepsTheNamesAndTheHeardMarks) {
  WriteBytes(card / "a.wav", Varied(1));
  WriteBytes(card / "b.wav", Varied(2));
  ASSERT_EQ(Index({card.string()}, true).Read, 2);
  std::vector<LibraryHitKey> keys;
  {
    const auto opened = Open();
    opened->ReplaceNames(LibraryDatabase::NameKind::Channels, {{145600000, "Club"}});
    opened->ReplaceNames(LibraryDatabase::NameKind::RadioIds, {{42, "DL1ABC Anna"}});
    const std::vector<LibraryHit> hits = SearchLibrary(*opened, {});
    ASSERT_GT(hits.size(), 9u);
    for (size_t i : {size_t{1}, size_t{9}}) keys.push_back({hits[i].RecordingId, hits[i].Position});
    MarkLibraryHeard(*opened, keys, true);
  }
  const auto heardPaths = [&] {
    std::vector<std::pair<std::string, int>> out;
    for (const LibraryHit& h : SearchLibrary(*Open(Access::ReadOnly), {}))
      if (h.Heard) out.emplace_back(h.Path, h.Position);
    return out;
  };
  const auto before = heardPaths();
  ASSERT_EQ(before.size(), 2u);
  IndexOptions options;
  options.DropOutsidePaths = true;
  ASSERT_EQ(RebuildLibrary(db, {card.string()}, options).Outcome, RebuildOutcome::Replaced);
  const auto opened = Open(Access::ReadOnly);
  EXPECT_EQ(opened->NameCount(LibraryDatabase::NameKind::Channels), 1);
  EXPECT_EQ(opened->NameCount(LibraryDatabase::NameKind::RadioIds), 1);
  EXPECT_EQ(heardPaths(), before);
}

void Exec(sqlite3* h, const std::string& sql) {
  char* message = nullptr;
  ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
}

// A library of version 1 (what users have) is searched as it is when
// read-only, and brought to the current version with every row kept when
// opened for writing; its refused and stopped recordings are listed.
TEST_F(LibraryDailyUse, ALibraryOfVersionOneKeepsEverythingWhenBroughtUpToDate) {
  {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    Exec(h, LibraryMigrationSql(1));
    Exec(h,
         "PRAGMA user_version=1; PRAGMA application_id=" + std::to_string(kLibraryApplicationId));
    sqlite3_close(h);
  }
  {
    // Stored through the version 1 columns only, as that program did.
    const std::vector<TLogInfo> logs = MadeLogs(30);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    const char* kRows[] = {"('/card/a.wav', 'read', '')", "('/card/b.wav', 'refused', 'Invalid')",
                           "('/card/c.wav', 'stopped', 'date')"};
    for (const char* row : kRows)
      Exec(h, std::string("INSERT INTO recordings(path, status, message, size, mtime_ns, "
                          "suggested_name, duration_s, record_count, log_count, separators, "
                          "sq_skip) SELECT column1, column2, column3, 1, 1, '', 0, 0, 0, '/:', 0 "
                          "FROM (VALUES ") +
                  row + ")");
    for (size_t i = 0; i < logs.size(); ++i)
      Exec(h, "INSERT INTO logs VALUES(1, " + std::to_string(i) +
                  ", 's', 'e', 'f', 'l', 'm', 'as', 'ae', 'v', " +
                  std::to_string(logs[i].StartTime) + ", 0, 0, 0, 0, -1, 145000000, 0, '')");
    sqlite3_close(h);
  }
  const auto ro = Open(Access::ReadOnly);
  ASSERT_TRUE(ro);
  EXPECT_EQ(ro->Version(), 1);
  EXPECT_EQ(CountLibraryHits(*ro, {}), 30);
  EXPECT_TRUE(ro->ProblemRecordings().empty());
  EXPECT_TRUE(ro->OfflineIds().empty());
  EXPECT_EQ(ro->Recordings().size(), 3u);
  const std::string copy = (folder.Path() / "copy.db").string();
  fs::copy_file(db, copy);

  const auto rw = Open(Access::ReadWrite);
  ASSERT_TRUE(rw);
  SqliteStatement version(rw->Handle(), "PRAGMA user_version");
  ASSERT_TRUE(version.Step());
  EXPECT_EQ(version.Int(0), kLibrarySchemaVersion);
  EXPECT_EQ(rw->LogTotal(), 30);
  EXPECT_EQ(CountLibraryHits(*rw, {}), 30);
  std::vector<std::pair<std::string, RecordingProblem>> problems;
  for (const auto& p : rw->ProblemRecordings()) problems.emplace_back(p.Path, p.Problem);
  EXPECT_EQ(problems, (std::vector<std::pair<std::string, RecordingProblem>>{
                          {"/card/b.wav", RecordingProblem::Refused},
                          {"/card/c.wav", RecordingProblem::StoppedEarly}}));

  // Rebuilt while its card is away: every row kept, the problems too.
  const RebuildResult rebuilt = RebuildLibrary(copy, {"/card"}, {});
  ASSERT_EQ(rebuilt.Outcome, RebuildOutcome::Replaced) << rebuilt.Error;
  const auto again = OpenLibraryAt(copy, Access::ReadOnly);
  EXPECT_EQ(again->LogTotal(), 30);
  std::vector<std::pair<std::string, RecordingProblem>> kept;
  for (const auto& p : again->ProblemRecordings()) kept.emplace_back(p.Path, p.Problem);
  EXPECT_EQ(kept, problems);
  EXPECT_EQ(again->OfflineIds().size(), 3u);
}

}  // namespace
}  // namespace mv::testing
