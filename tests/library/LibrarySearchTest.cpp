// The search at its own level: its SQL filter against the main window's
// LogPassesFilter over one table of logs (the library and the window must
// never disagree about a match), and the pager in every order.
#include "library/LibrarySearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "LibraryContent.h"
#include "library/LibraryHitPager.h"
#include "support/TestFiles.h"
#include "view/LogFilter.h"

namespace mv::testing {
namespace {

namespace fs = std::filesystem;
using Access = LibraryDatabase::Access;

// Every receive mode (and none, and one the table does not know) with
// every frequency text and every kind of VARIOUS text: 12 x 5 x 9 logs.
std::vector<TLogInfo> EveryKindOfLog() {
  const int32_t modes[] = {kRxModeNone,  kRxModeAnalog,   kRxModeP25,      kRxModeDStar,
                           kRxModeYaesu, kRxModeDcrNxdn,  kRxModeDpmr,     kRxModeAlinco,
                           kRxModeDmr,   kRxModeTetraTdm, kRxModeTetraTtc, 99};
  const int32_t freqs[] = {0, 145500000, 1455000, 430012500, 145612500};
  const std::string infos[] = {"",
                               "NFM CTCSS:088.5",
                               "*SLOT1 ColorCode:03",
                               "colorcode:03",
                               "a%b_c",
                               std::string("x\0y", 3),
                               "Rec Start",
                               "\xe9t\xe9",
                               "Group:0000001234"};
  std::vector<TLogInfo> logs;
  for (const std::string& info : infos)
    for (const int32_t freq : freqs)
      for (const int32_t mode : modes) {
        TLogInfo l;
        l.StartTime = 45000 + static_cast<double>(logs.size()) / 86400;
        l.EndTime = l.StartTime + 2.0 / 86400;
        l.StartPos = 44 + static_cast<int64_t>(logs.size()) * 100;
        l.EndPos = l.StartPos + 50;
        l.Freq = freq;
        l.Level = -500 + static_cast<int32_t>(logs.size() % 17) * 40;
        l.RxMode = mode;
        l.HuzuiInfo = info;
        logs.push_back(l);
      }
  return logs;
}

class LibrarySearchLevel : public ::testing::Test {
 protected:
  TestFolder folder{"mv-libsearch"};
  const std::string path = (folder.Path() / "library.db").string();
};

TEST_F(LibrarySearchLevel, TheSqlFilterAgreesWithTheMainWindowsFilter) {
  const std::vector<TLogInfo> logs = EveryKindOfLog();
  // Two recordings, so that the join is part of what is checked.
  const size_t half = logs.size() / 2;
  MakeLibrary(path, {MadeRecording("/card/a.wav", {logs.begin(), logs.begin() + half}),
                     MadeRecording("/card/b.wav", {logs.begin() + half, logs.end()})});
  std::string error;
  const auto db = LibraryDatabase::Open(path, Access::ReadOnly, error);
  ASSERT_TRUE(db) << error;

  struct Case {
    const char* name;
    LogFilter filter;
  };
  std::vector<Case> cases;
  const auto add = [&](const char* name, auto edit) {
    LogFilter f;
    edit(f);
    cases.push_back({name, f});
  };
  add("everything", [](LogFilter&) {});
  add("no mode box", [](LogFilter& f) { std::fill(std::begin(f.Mode), std::end(f.Mode), false); });
  for (int box = 0; box < kModeFilterCount; ++box)
    add(ModeFilterCaption(box), [box](LogFilter& f) {
      std::fill(std::begin(f.Mode), std::end(f.Mode), false);
      f.Mode[box] = true;
    });
  add("DMR and TETRA", [](LogFilter& f) {
    std::fill(std::begin(f.Mode), std::end(f.Mode), false);
    f.Mode[kModeBoxDmr] = f.Mode[kModeBoxTetra] = true;
  });
  for (const char* text : {"145.5", "0145.5", "5%", "1_5", "", ".", "0000.0", "0001.455", "4300"})
    add(text, [text](LogFilter& f) {
      f.FreqAll = false;
      f.FreqText = text;
    });
  add("frequency text beyond U+00FF", [](LogFilter& f) {
    f.FreqAll = false;
    f.FreqText = "?";
    f.FreqTextUnmatchable = true;
  });
  add("frequency text with ALL ticked", [](LogFilter& f) { f.FreqText = "430"; });
  for (const std::string& text :
       {std::string("ColorCode:03"), std::string("colorcode"), std::string("CTCSS"),
        std::string("%"), std::string("_"), std::string(1, '\0'), std::string("\xe9"),
        std::string("Rec Start"), std::string("NFM"), std::string("")})
    add("code text", [text](LogFilter& f) {
      f.CodeAll = false;
      f.CodeText = text;
    });
  add("code text beyond U+00FF", [](LogFilter& f) {
    f.CodeAll = false;
    f.CodeText = "?";
    f.CodeTextUnmatchable = true;
  });
  add("DMR, 145.5 and ColorCode", [](LogFilter& f) {
    std::fill(std::begin(f.Mode), std::end(f.Mode), false);
    f.Mode[kModeBoxDmr] = true;
    f.FreqAll = f.CodeAll = false;
    f.FreqText = "145.5";
    f.CodeText = "ColorCode";
  });

  for (const Case& c : cases) {
    std::vector<int> expected;
    for (size_t i = 0; i < logs.size(); ++i)
      if (LogPassesFilter(logs[i], c.filter)) expected.push_back(static_cast<int>(i));
    LibraryQuery q;
    q.Filter = c.filter;
    std::vector<int> found;
    for (const LibraryHit& h : SearchLibrary(*db, q))
      found.push_back(h.Position + (h.Path == "/card/b.wav" ? static_cast<int>(half) : 0));
    EXPECT_EQ(found, expected) << c.name << " \"" << c.filter.FreqText << "\" \""
                               << c.filter.CodeText << "\"";
    EXPECT_EQ(CountLibraryHits(*db, q), static_cast<int64_t>(expected.size())) << c.name;
  }
}

// Three recordings whose logs share frequencies, modes and levels, so
// that ties are many; the pager in each order, a few keys at a time.
TEST_F(LibrarySearchLevel, ThePagerGivesEveryHitOnceInEachOrder) {
  const std::map<std::string, std::vector<TLogInfo>> recordings = {
      {"/card/b.wav", MadeLogs(60, 1)},
      {"/card/a.wav", MadeLogs(60, 2)},
      {"/card/c d.wav", MadeLogs(60, 2)}};
  std::vector<IndexedRecording> stored;
  for (const auto& [p, logs] : recordings) stored.push_back(MadeRecording(p, logs));
  MakeLibrary(path, stored);
  std::string error;
  const auto db = LibraryDatabase::Open(path, Access::ReadOnly, error);
  ASSERT_TRUE(db) << error;

  // Every hit by its key, as the one-pass search gives it.
  std::map<std::pair<int64_t, int>, LibraryHit> byKey;
  for (const LibraryHit& h : SearchLibrary(*db, {})) byKey[{h.RecordingId, h.Position}] = h;
  ASSERT_EQ(byKey.size(), 180u);
  const auto logOf = [&](const LibraryHit& h) {
    return recordings.at(h.Path)[static_cast<size_t>(h.Position)];
  };

  std::vector<LibraryOrder> orders = {{}};
  for (const bool down : {false, true}) {
    orders.push_back({LibrarySortBy::Path, kLogColStart, down});
    for (int col = 0; col < kLogGridColCount; ++col)
      orders.push_back({LibrarySortBy::LogColumn, static_cast<LogGridColumn>(col), down});
  }
  for (const LibraryOrder& order : orders) {
    const std::string name = std::to_string(static_cast<int>(order.By)) + "/" +
                             std::to_string(order.Column) + (order.Descending ? " down" : " up");
    // What a column sorts by: the numbers behind number columns (a level
    // of -5 after one of -100, whatever their texts), the bytes of texts.
    using Key = std::tuple<double, std::string>;
    const auto sortKey = [&](const LibraryHit& h) -> Key {
      const TLogInfo l = logOf(h);
      if (order.By == LibrarySortBy::SearchOrder) return {0, ""};
      if (order.By == LibrarySortBy::Path) return {0, h.Path};
      switch (order.Column) {
        case kLogColStart: return {l.StartTime, ""};
        case kLogColEnd: return {l.EndTime, ""};
        case kLogColFreq: return {l.Freq, ""};
        case kLogColLevel: return {l.Level, ""};
        case kLogColAudioStart: return {static_cast<double>(l.StartPos), ""};
        case kLogColAudioEnd: return {static_cast<double>(l.EndPos), ""};
        default: return {0, h.Cells[static_cast<size_t>(order.Column)]};
      }
    };
    LibraryHitPager pager(*db, {}, order);
    std::vector<LibraryHitKey> keys;
    while (!pager.AtEnd()) pager.Fetch(7, keys);
    ASSERT_EQ(keys.size(), 180u) << name;
    std::set<std::pair<int64_t, int>> seen;
    const LibraryHit* before = nullptr;
    for (const LibraryHitKey& k : keys) {
      EXPECT_TRUE(seen.insert({k.RecordingId, k.Position}).second) << name;
      const LibraryHit& h = byKey.at({k.RecordingId, k.Position});
      if (before) {
        const Key a = sortKey(*before), b = sortKey(h);
        EXPECT_TRUE(order.Descending ? a >= b : a <= b) << name;
        if (a == b) {  // ties in search order
          EXPECT_LT(std::tie(before->Path, before->Position), std::tie(h.Path, h.Position)) << name;
        }
      }
      before = &h;
    }
    // The rows read for the keys are the search's rows.
    const std::vector<LibraryHit> read = ReadLibraryHits(*db, keys);
    for (size_t i = 0; i < keys.size(); ++i) {
      const LibraryHit& h = byKey.at({keys[i].RecordingId, keys[i].Position});
      EXPECT_EQ(read[i].Path, h.Path);
      EXPECT_EQ(read[i].Cells, h.Cells);
    }
  }
  // A key the index no longer holds reads as an empty row.
  const LibraryHitKey gone{999, 0};
  const std::vector<LibraryHit> none = ReadLibraryHits(*db, std::span(&gone, 1));
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(none[0].Path.empty());
}

}  // namespace
}  // namespace mv::testing
