#pragma once
// Index entries made up from logs, stored the way the indexer stores what
// the reader gives it: for tests of the database and the search that need
// no recordings on the disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DamagedLibrary.h"
#include "library/LibraryDatabase.h"
#include "platform/DateTime.h"
#include "view/LogFilter.h"
#include "view/LogGridText.h"

namespace mv::testing {

inline IndexedRecording MadeRecording(const std::string& path, const std::vector<TLogInfo>& logs) {
  IndexedRecording r;
  r.File.Path = path;
  r.File.Size = 1000;
  r.File.MtimeNs = 1;
  const FormatSettings& fs = GlobalFormatSettings();
  r.Separators = {fs.DateSeparator, fs.TimeSeparator};
  for (size_t i = 0; i < logs.size(); ++i) {
    IndexedLog l;
    l.Position = static_cast<int>(i);
    l.Log = logs[i];
    l.ModeBox = ModeFilterIndex(l.Log.RxMode);
    l.Cells = LogRowCells(l.Log, false);
    r.Logs.push_back(std::move(l));
  }
  r.LogCount = static_cast<int>(logs.size());
  return r;
}

// `count` logs a few seconds apart from `day` on, cycling through modes,
// frequencies and levels; `seed` shifts them.
inline std::vector<TLogInfo> MadeLogs(int count, int seed = 0) {
  const int32_t modes[] = {kRxModeAnalog, kRxModeDmr, kRxModeDStar, kRxModeTetraTtc, kRxModeNone};
  double day = 0;
  TryEncodeDateTime(2024, 3, 1 + seed % 28, 10, 0, 0, day);
  std::vector<TLogInfo> logs;
  for (int i = 0; i < count; ++i) {
    TLogInfo l;
    l.StartTime = day + (i * 7 + seed) / 86400.0;
    l.EndTime = l.StartTime + 3 / 86400.0;
    l.StartPos = 44 + int64_t{i} * 1000;
    l.EndPos = l.StartPos + 500;
    l.Freq = 145000000 + ((i * 37 + seed) % 11) * 12500;
    l.Level = -900 + ((i * 53 + seed) % 97) * 10;
    l.RxMode = modes[(i + seed) % 5];
    l.HuzuiInfo = l.RxMode == kRxModeDmr ? "*SLOT1 ColorCode:0" + std::to_string(i % 16) : "";
    logs.push_back(std::move(l));
  }
  return logs;
}

// The library at `path`, opened (a test failure when it cannot be).
inline std::unique_ptr<LibraryDatabase> OpenLibraryAt(
    const std::string& path, LibraryDatabase::Access access = LibraryDatabase::Access::ReadWrite) {
  std::string error;
  auto opened = LibraryDatabase::Open(path, access, error);
  EXPECT_TRUE(opened) << error;
  return opened;
}

// A new library at `path` holding `recordings`.
inline void MakeLibrary(const std::string& path, const std::vector<IndexedRecording>& recordings) {
  std::string error;
  const auto db = LibraryDatabase::Open(path, LibraryDatabase::Access::ReadWrite, error);
  ASSERT_TRUE(db) << error;
  db->Store(recordings);
}

}  // namespace mv::testing
