#include "MillionLogLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "library/LibraryDatabase.h"
#include "platform/DateTime.h"
#include "view/LogFilter.h"
#include "view/LogGridText.h"

namespace mv::bench {

namespace fs = std::filesystem;

std::string LibraryDir() { return RecordingDir() + "/library"; }

// A million logs: 500 recordings of 2,000 logs over three years, on 3,000
// channels between 136 and 470 MHz, in every receive mode.
std::string MillionLogLibrary() {
  const std::string path = LibraryDir() + "/million.db";
  if (fs::exists(path)) return path;
  fs::create_directories(LibraryDir());
  std::string error;
  const auto db = LibraryDatabase::Open(path + ".part", LibraryDatabase::Access::ReadWrite, error);
  if (!db) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  std::mt19937 rng(7);
  std::vector<int32_t> channels;
  for (int i = 0; i < 3000; ++i)
    channels.push_back(136000000 + static_cast<int32_t>(rng() % 26720) * 12500);
  const int32_t modes[] = {kRxModeAnalog,   kRxModeP25,     kRxModeDStar,  kRxModeYaesu,
                           kRxModeDcrNxdn,  kRxModeDpmr,    kRxModeAlinco, kRxModeDmr,
                           kRxModeTetraTdm, kRxModeTetraTtc};
  double start = 0;
  TryEncodeDateTime(2022, 1, 1, 0, 0, 0, start);
  std::vector<IndexedRecording> batch;
  for (int r = 0; r < 500; ++r) {
    IndexedRecording rec;
    rec.File.Path = "/card/archive/" + std::to_string(2022 + r / 170) + "/REC" +
                    std::to_string(10000 + r) + ".wav";
    rec.File.Size = 276480044;
    rec.Separators = "/:";
    const double recStart = start + r * (3.0 * 365 / 500);
    for (int i = 0; i < 2000; ++i) {
      IndexedLog l;
      l.Position = i;
      l.Log.StartTime = recStart + i * (1.8 / 86400);
      l.Log.EndTime = l.Log.StartTime + 1.5 / 86400;
      l.Log.StartPos = 44 + int64_t{i} * 138240;
      l.Log.EndPos = l.Log.StartPos + 115200;
      l.Log.Freq = channels[rng() % channels.size()];
      l.Log.Level = -800 + static_cast<int32_t>(rng() % 300);
      l.Log.RxMode = modes[rng() % 10];
      l.Log.HuzuiInfo = l.Log.RxMode == kRxModeDmr
                            ? "*SLOT1 ColorCode:0" + std::to_string(rng() % 16)
                            : "NFM CTCSS:088.5";
      l.ModeBox = ModeFilterIndex(l.Log.RxMode);
      l.Cells = LogRowCells(l.Log, false);
      rec.Logs.push_back(std::move(l));
    }
    rec.LogCount = 2000;
    batch.push_back(std::move(rec));
    if (batch.size() == 25) {
      db->Store(batch);
      batch.clear();
    }
  }
  sqlite3_exec(db->Handle(), "ANALYZE", nullptr, nullptr, nullptr);
  fs::rename(path + ".part", path);
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + ".part" + suffix);
  return path;
}

}  // namespace mv::bench
