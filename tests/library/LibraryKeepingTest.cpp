// What the library must never lose or mix up: the recordings and marks of
// a folder that is away during a rebuild, the marks of a recording read
// again unchanged, an indexing run made while a rebuild runs, and the
// sound of a recording that is no longer the one indexed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LibraryContent.h"
#include "LibraryRecordings.h"
#include "library/IndexedRecordingCheck.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryIndexRun.h"
#include "library/LibraryIndexer.h"
#include "library/LibraryRebuild.h"
#include "library/LibrarySearch.h"
#include "library/LogClipExport.h"

namespace mv::testing {
namespace {

using Access = LibraryDatabase::Access;

class LibraryKeeping : public ::testing::Test {
 protected:
  TestFolder folder{"mv-libkeep"};
  const fs::path c1 = folder.Path() / "c1";
  const fs::path c2 = folder.Path() / "c2";
  const std::string db = (folder.Path() / "library.db").string();

  std::unique_ptr<LibraryDatabase> Open(Access access = Access::ReadWrite) {
    return OpenLibraryAt(db, access);
  }
  static IndexOptions Options(bool window) {
    IndexOptions options;
    options.Workers = 2;
    options.DropOutsidePaths = window;
    options.KeepOffline = window;
    return options;
  }
  IndexSummary Index(const std::vector<std::string>& paths, bool window = false) {
    return IndexLibrary(*Open(), paths, Options(window));
  }
  std::vector<LibraryHit> Hits() { return SearchLibrary(*Open(Access::ReadOnly), {}); }
  // (path, position) of every log marked heard.
  std::vector<std::pair<std::string, int>> Heard() {
    std::vector<std::pair<std::string, int>> out;
    for (const LibraryHit& h : Hits())
      if (h.Heard) out.emplace_back(h.Path, h.Position);
    return out;
  }
  // Marks the logs at `positions` of the recordings under `under` heard.
  void MarkHeard(const fs::path& under, const std::vector<int>& positions) {
    std::vector<LibraryHitKey> keys;
    for (const LibraryHit& h : Hits())
      if (h.Path.starts_with(under.string() + "/"))
        for (const int p : positions)
          if (h.Position == p) keys.push_back({h.RecordingId, h.Position});
    MarkLibraryHeard(*Open(), keys, true);
  }
};

// REBUILD with the second card away said "0 dropped" and lost its
// recordings and heard marks for good, in the window and the companion.
TEST_F(LibraryKeeping, ARebuildKeepsAnAbsentFoldersRecordingsMarksAndNames) {
  for (const bool window : {true, false}) {
    SCOPED_TRACE(window ? "window" : "companion");
    fs::remove_all(c1);
    fs::remove_all(c2);
    fs::remove(db);
    WriteBytes(c1 / "a.wav", Varied(1));
    WriteBytes(c1 / "gone.wav", Varied(2));
    WriteBytes(c2 / "b.wav", Varied(3));
    ASSERT_EQ(Index({c1.string(), c2.string()}, window).Read, 3);
    MarkHeard(c2, {1, 3});
    MarkHeard(c1, {2});
    Open()->ReplaceNames(LibraryDatabase::NameKind::Channels, {{145600000, "Club"}});
    Open()->ReplaceNames(LibraryDatabase::NameKind::RadioIds, {{42, "DL1ABC Anna"}, {7, "G4X"}});
    const std::vector<LibraryHit> before = Hits();
    auto heard = Heard();
    ASSERT_EQ(heard.size(), 4u);

    fs::rename(c2, folder.Path() / "away");
    fs::remove(c1 / "gone.wav");
    const RebuildResult r = RebuildLibrary(db, {c1.string(), c2.string()}, Options(window));
    ASSERT_EQ(r.Outcome, RebuildOutcome::Replaced) << r.Error;
    // The recording gone from a folder that is there is dropped and said;
    // the absent folder's recording stays.
    EXPECT_EQ(r.Summary.Dropped, 1);
    EXPECT_EQ(r.Summary.Offline, 1);
    EXPECT_EQ(r.Summary.Read, 1);
    size_t kept = 0;
    for (const LibraryHit& h : before) kept += h.Path.find("/gone.wav") == std::string::npos;
    EXPECT_EQ(Hits().size(), kept);
    std::erase_if(heard, [](const auto& mark) { return mark.first.ends_with("/gone.wav"); });
    EXPECT_EQ(Heard(), heard);
    EXPECT_EQ(Open(Access::ReadOnly)->NameCount(LibraryDatabase::NameKind::Channels), 1);
    EXPECT_EQ(Open(Access::ReadOnly)->NameCount(LibraryDatabase::NameKind::RadioIds), 2);

    // Back again: read as unchanged, its marks still there.
    fs::rename(folder.Path() / "away", c2);
    const IndexSummary back = Index({c1.string(), c2.string()}, window);
    EXPECT_EQ(back.Unchanged, 2);
    EXPECT_EQ(Heard(), heard);
  }
}

// `touch b.wav` made the next run read it again and drop its heard marks.
TEST_F(LibraryKeeping, MarksFollowALogThatIsStillWhereItWasWhenReadAgain) {
  struct Case {
    const char* name;
    int seed;  // the recording's content after the change
    bool kept;
  };
  const Case kCases[] = {
      {"touched", 1, true},
      {"another recording under its name", 4, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(c1);
    fs::remove(db);
    WriteBytes(c1 / "a.wav", Varied(1));
    ASSERT_EQ(Index({c1.string()}).Read, 1);
    MarkHeard(c1, {0, 2, 5});
    ASSERT_EQ(Heard().size(), 3u);
    WriteBytes(c1 / "a.wav", Varied(c.seed));
    fs::last_write_time(c1 / "a.wav", fs::last_write_time(c1 / "a.wav") + std::chrono::seconds(3));
    EXPECT_EQ(Index({c1.string()}).Read, 1);
    EXPECT_EQ(Heard().size(), c.kept ? 3u : 0u);
  }
}

// An --index run while a --rebuild ran reported "1 read", and its logs
// were gone once the rebuild put its copy in place.
TEST_F(LibraryKeeping, AnIndexingDuringARebuildWaitsAndIsKept) {
  WriteBytes(c1 / "a.wav", Varied(1));
  WriteBytes(c2 / "b.wav", Varied(2));
  ASSERT_EQ(Index({c1.string()}).Read, 1);
  // Set when the other run waits, or when it ended without waiting.
  std::promise<bool> waited;
  std::atomic<bool> told{false};
  const auto tell = [&](bool w) {
    if (!told.exchange(true)) waited.set_value(w);
  };
  std::future<IndexRunResult> second;
  IndexOptions rebuild = Options(false);
  rebuild.OnStored = [&](const IndexedRecording&) {
    if (second.valid()) return;
    IndexOptions other = Options(false);
    other.OnWaiting = [&] { tell(true); };
    second = std::async(std::launch::async, [this, other, &tell] {
      IndexRunResult r = IndexLibraryFile(db, {c2.string()}, other);
      tell(false);
      return r;
    });
    // The rebuild goes on only once the other run waits for it.
    EXPECT_TRUE(waited.get_future().get()) << "the other run did not wait";
  };
  ASSERT_EQ(RebuildLibrary(db, {c1.string()}, rebuild).Outcome, RebuildOutcome::Replaced);
  ASSERT_TRUE(second.valid());
  const IndexRunResult r = second.get();
  ASSERT_EQ(r.Outcome, IndexRunOutcome::Indexed) << r.Error;
  EXPECT_EQ(r.Summary.Read, 1);
  std::vector<std::string> paths;
  for (const auto& k : Open(Access::ReadOnly)->Recordings()) paths.push_back(k.Path);
  EXPECT_EQ(paths, (std::vector<std::string>{(c1 / "a.wav").string(), (c2 / "b.wav").string()}));
}

// A recording replaced by another of the same name gave "2 clips written"
// of the other's sound; one cut to a part gave WAVs without samples.
TEST_F(LibraryKeeping, SoundIsCutOnlyFromTheRecordingThatWasIndexed) {
  const fs::path rec = c1 / "a.wav";
  const std::vector<uint8_t> original = Varied(1);
  struct Case {
    const char* name;
    std::function<void()> change;
    IndexedRecordingState state;
  };
  const Case kCases[] = {
      {"unchanged", [] {}, IndexedRecordingState::Same},
      {"gone", [&] { fs::remove(rec); }, IndexedRecordingState::Unreadable},
      {"cut",
       [&] { WriteBytes(rec, std::vector<uint8_t>(original.begin(), original.begin() + 200000)); },
       IndexedRecordingState::Cut},
      {"touched",
       [&] { fs::last_write_time(rec, fs::last_write_time(rec) + std::chrono::seconds(3)); },
       IndexedRecordingState::Changed},
      {"another of the same size and time",
       [&] {
         const auto time = fs::last_write_time(rec);
         const std::vector<uint8_t> other = Varied(4);
         ASSERT_EQ(other.size(), original.size());
         WriteBytes(rec, other);
         fs::last_write_time(rec, time);
       },
       IndexedRecordingState::Replaced},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(c1);
    fs::remove(db);
    WriteBytes(rec, original);
    WriteBytes(c1 / "b.wav", Varied(2));
    ASSERT_EQ(Index({c1.string()}).Read, 2);
    const std::vector<LibraryHit> hits = Hits();
    c.change();
    size_t ofA = 0;
    for (const LibraryHit& h : hits) {
      const bool isA = h.Path == rec.string();
      ofA += isA;
      EXPECT_EQ(CheckIndexedRecording(h).State, isA ? c.state : IndexedRecordingState::Same);
    }
    const bool same = c.state == IndexedRecordingState::Same;
    const fs::path clips = folder.Path() / "clips";
    fs::remove_all(clips);
    fs::create_directories(clips);
    const ClipExportResult written = WriteLogClips(hits, clips.string());
    EXPECT_EQ(written.Written.size(), same ? hits.size() : hits.size() - ofA);
    // A changed recording is named once, not once per log; one that cannot
    // be read is told log by log, as the reading tells it.
    const bool gone = c.state == IndexedRecordingState::Unreadable;
    EXPECT_EQ(written.Problems.size(), same ? 0u : gone ? ofA : 1u);
    EXPECT_EQ(JoinedLogClips(hits).Problems(), written.Problems);
  }
}

// The joined WAV is written straight from the recordings, after a plan
// made from their headers: a recording cut between the two leaves the
// output as it was and is named; logs that would take the WAV past its
// 32-bit sizes are left out and named, never wrapped into a broken file.
TEST_F(LibraryKeeping, AJoinWrittenAsAStreamKeepsItsSizesTrue) {
  const fs::path rec = c1 / "a.wav";
  const std::vector<uint8_t> original = Varied(1);
  WriteBytes(rec, original);
  ASSERT_EQ(Index({c1.string()}).Read, 1);
  const std::vector<LibraryHit> hits = Hits();
  ASSERT_GE(hits.size(), 3u);
  const fs::path out = folder.Path() / "joined.wav";
  WriteBytes(out, {'o', 'l', 'd'});

  JoinedLogClips join(hits);
  ASSERT_EQ(join.Count(), hits.size());
  const auto indexedTime = fs::last_write_time(rec);
  WriteBytes(rec,
             std::vector<uint8_t>(original.begin(), original.begin() + hits.back().StartPos + 10));
  const FileResult cut =
      WriteFileStreamed(out.string(), [&](const ChunkSink& put) { return join.Write(put); });
  EXPECT_FALSE(cut.Ok);
  ASSERT_EQ(join.Problems().size(), 1u);
  EXPECT_NE(join.Problems()[0].find("the file changed while it was read"), std::string::npos)
      << join.Problems()[0];
  EXPECT_EQ(Slurp(out), "old");

  WriteBytes(rec, original);
  fs::last_write_time(rec, indexedTime);
  std::string all;
  JoinedLogClips(hits).Write([&](std::span<const uint8_t> p) {
    all.append(p.begin(), p.end());
    return true;
  });
  // Room for the first two logs only: the third and later are left out.
  std::string two;
  JoinedLogClips bounded(hits, 0);
  EXPECT_EQ(bounded.Count(), 0u);
  const uint64_t riffOfTwo = [&] {
    JoinedLogClips firstTwo({hits[0], hits[1]});
    firstTwo.Write([&](std::span<const uint8_t> p) {
      two.append(p.begin(), p.end());
      return true;
    });
    return uint64_t(two.size() - 8);
  }();
  JoinedLogClips upToTwo(hits, riffOfTwo);
  EXPECT_EQ(upToTwo.Count(), 2u);
  ASSERT_EQ(upToTwo.Problems().size(), 1u);
  EXPECT_NE(upToTwo.Problems()[0].find("left out: the joined sound would pass 4 GiB"),
            std::string::npos);
  std::string written;
  upToTwo.Write([&](std::span<const uint8_t> p) {
    written.append(p.begin(), p.end());
    return true;
  });
  EXPECT_EQ(written, two);
  EXPECT_GT(all.size(), two.size());
}

}  // namespace
}  // namespace mv::testing
