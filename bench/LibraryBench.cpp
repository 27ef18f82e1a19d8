// The library of recordings: indexing many recordings on all cores against
// reading them one after the other and against cat, re-indexing a library
// in which nothing changed, and searches over a million logs, in the
// process and through the companion as a user runs it, and the import of
// a national DMR ID list.
//
// The recordings come from tools/bench-library-prepare (in
// $MV_BENCH_DIR/library); the million-log index (MillionLogLibrary.h) is
// made once, from generated logs, and kept beside them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "MillionLogLibrary.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryNameImport.h"
#include "library/LibrarySearch.h"
#include "library/SqliteStatement.h"
#include "platform/DateTime.h"
#include "view/LogFilter.h"

namespace {

namespace fs = std::filesystem;
using namespace mv;
using namespace mv::bench;

// The recordings of `folder` made by tools/bench-library-prepare: `count`
// files named with `pattern` and their number from 1.
std::vector<std::string> Recordings(const char* folder, const char* pattern, int count) {
  std::vector<std::string> files;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, i);
    files.push_back(LibraryDir() + "/" + folder + "/" + name);
    if (!fs::exists(files.back())) {
      std::fprintf(stderr, "%s is missing: run tools/bench-library-prepare\n",
                   files.back().c_str());
      std::exit(1);
    }
  }
  return files;
}

// The indexer on all cores against the companion on each file one after
// the other, and against cat of all files two at a time.
void IndexAgainstCat(benchmark::State& state, const char* folder,
                     const std::vector<std::string>& files) {
  const std::string db = LibraryDir() + "/bench-index.db";
  std::vector<std::string> catHalf[2];
  for (size_t i = 0; i < files.size(); ++i) catHalf[i % 2].push_back(files[i]);
  const auto fresh = [&] {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(db + suffix);
  };
  const auto catBoth = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    for (const auto& half : catHalf) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        std::string cmd = "cat";
        for (const std::string& f : half) cmd += " '" + f + "'";
        cmd += " > /dev/null";
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
      }
      pids.push_back(pid);
    }
    for (pid_t p : pids) ::waitpid(p, nullptr, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  const auto sequential = [&] {
    double total = 0;
    for (const std::string& f : files)
      total += TimeProgram({MV_SCAN_EXE, "--logs", "/dev/null", f});
    return total;
  };
  const auto index = [&](const char* jobs) {
    fresh();
    return TimeProgram({MV_SCAN_EXE, "--index", db, "--jobs", jobs, LibraryDir() + "/" + folder});
  };
  catBoth();  // warm the cache
  std::vector<double> cat, seq, par, one;
  for (auto _ : state) {
    cat.push_back(catBoth());
    seq.push_back(sequential());
    one.push_back(index("1"));
    par.push_back(index("2"));
    state.SetIterationTime(par.back());
  }
  fresh();
  const double catS = Median(cat), seqS = Median(seq), parS = Median(par), oneS = Median(one);
  state.counters["cat_parallel_s"] = catS;
  state.counters["scan_each_s"] = seqS;
  state.counters["index_1_job_s"] = oneS;
  state.counters["index_2_jobs_s"] = parS;
  state.counters["speedup_vs_each"] = seqS / parS;
  state.counters["ratio_vs_cat"] = parS / catS;
}

// Twenty one-hour recordings (5.5 GB).
void IndexTwentyHours(benchmark::State& state) {
  IndexAgainstCat(state, "hours", Recordings("hours", "hour%02d.wav", 20));
}
BENCHMARK(IndexTwentyHours)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Sixty ten-minute recordings (2.8 GB): a card's worth of shorter files,
// where what is done once per file counts more.
void IndexSixtyTens(benchmark::State& state) {
  IndexAgainstCat(state, "tens", Recordings("tens", "ten%02d.wav", 60));
}
BENCHMARK(IndexSixtyTens)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A thousand short recordings indexed once, then indexed again unchanged.
void ReindexUnchanged1000(benchmark::State& state) {
  const std::string dir = LibraryDir() + "/thousand";
  const std::string db = LibraryDir() + "/thousand.db";
  if (!fs::exists(dir + "/r0999.wav")) {
    fs::create_directories(dir);
    for (int i = 0; i < 1000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/r%04d.wav", i);
      fs::remove(dir + name);
      fs::create_hard_link(LibraryDir() + "/short.wav", dir + name);
    }
  }
  TimeProgram({MV_SCAN_EXE, "--index", db, dir});
  std::vector<double> runs;
  for (auto _ : state) {
    runs.push_back(TimeProgram({MV_SCAN_EXE, "--index", db, dir}));
    state.SetIterationTime(runs.back());
  }
  state.counters["reindex_ms"] = Median(runs) * 1e3;
}
BENCHMARK(ReindexUnchanged1000)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

void Search(benchmark::State& state, const LibraryQuery& query) {
  const std::string path = MillionLogLibrary();
  std::string error;
  const auto db = LibraryDatabase::Open(path, LibraryDatabase::Access::ReadOnly, error);
  size_t hits = 0, bytes = 0;
  for (auto _ : state) {
    std::string csv = LibraryCsvTitle(Charset::Utf8);
    hits = 0;
    ForEachLibraryHit(*db, query, [&](const LibraryHit& h) {
      AppendLibraryCsvLine(csv, h, Charset::Utf8);
      ++hits;
    });
    bytes = csv.size();
    benchmark::DoNotOptimize(csv);
  }
  state.counters["logs"] = static_cast<double>(db->LogTotal());
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["csv_bytes"] = static_cast<double>(bytes);
}

void SearchFrequency(benchmark::State& state) {
  LibraryQuery q;
  q.Filter.FreqAll = false;
  q.Filter.FreqText = "145.5";
  Search(state, q);
}
BENCHMARK(SearchFrequency)->Unit(benchmark::kMillisecond);

void SearchModeAndMonth(benchmark::State& state) {
  LibraryQuery q;
  for (bool& m : q.Filter.Mode) m = false;
  q.Filter.Mode[kModeBoxDmr] = true;
  double from = 0, to = 0;
  TryEncodeDateTime(2023, 3, 1, 0, 0, 0, from);
  TryEncodeDateTime(2023, 3, 31, 23, 59, 59, to);
  q.From = from;
  q.To = to;
  Search(state, q);
}
BENCHMARK(SearchModeAndMonth)->Unit(benchmark::kMillisecond);

// `moltravesco-scan --search LIBRARY --logs - [FILTERS]` over the million
// logs with its standard output into a pipe read here: the time until the
// first log line (the second line) arrives, the time until the last, and
// the companion's peak memory, which must not grow with the output. The
// start of the program alone (`--version`) is timed in each iteration too:
// the first line cannot come sooner.
void SearchCommand(benchmark::State& state, std::vector<std::string> filters) {
  const std::string path = MillionLogLibrary();
  std::vector<std::string> args = {MV_SCAN_EXE, "--search", path, "--logs", "-"};
  args.insert(args.end(), filters.begin(), filters.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<double> firstLine, lastLine, start;
  long peakKiB = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    start.push_back(TimeProgram({MV_SCAN_EXE, "--version"}));
    int out[2];
    if (::pipe(out) != 0) std::exit(1);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::execv(MV_SCAN_EXE, argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    const auto since = [&t0] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    static char buffer[1 << 16];
    int lines = 0;
    bytes = 0;
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
      for (ssize_t i = 0; i < n && lines < 2; ++i)
        if (buffer[i] == '\n' && ++lines == 2) firstLine.push_back(since());
      bytes += size_t(n);
    }
    ::close(out[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    lastLine.push_back(since());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "the search failed\n");
      std::exit(1);
    }
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
    state.SetIterationTime(lastLine.back());
  }
  state.counters["start_ms"] = Median(start) * 1e3;
  state.counters["first_line_ms"] = Median(firstLine) * 1e3;
  state.counters["last_line_ms"] = Median(lastLine) * 1e3;
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
  state.counters["csv_MiB"] = static_cast<double>(bytes) / (1 << 20);
}

void SearchCommandAll(benchmark::State& state) { SearchCommand(state, {}); }
BENCHMARK(SearchCommandAll)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void SearchCommandModeAndMonth(benchmark::State& state) {
  SearchCommand(state,
                {"--modes", "DMR", "--from", "2023/03/01 00:00:00", "--to", "2023/03/31 23:59:59"});
}
BENCHMARK(SearchCommandModeAndMonth)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The million-log library with names and heard marks: a copy of it (the
// shared one stays at the version every build reads), brought up to date,
// a name for each of its 3,000 channels, 100,000 DMR IDs, and every tenth
// log marked heard.
std::string NamedLibrary() {
  const std::string path = LibraryDir() + "/million-named.db";
  if (fs::exists(path)) return path;
  const std::string part = path + ".part";
  fs::copy_file(MillionLogLibrary(), part, fs::copy_options::overwrite_existing);
  {
    LibraryOpenOptions options;
    options.QuickCheck = false;
    LibraryOpenResult opened =
        LibraryDatabase::OpenLibrary(part, LibraryDatabase::Access::ReadWrite, options);
    LibraryDatabase& db = *opened.Db;
    std::vector<std::pair<int64_t, std::string>> channels, ids;
    SqliteStatement freqs(db.Handle(), "SELECT freq_hz FROM frequencies");
    while (freqs.Step())
      channels.emplace_back(freqs.Int(0), "Channel " + std::to_string(freqs.Int(0) / 1000));
    for (int i = 1; i <= 100000; ++i)
      ids.emplace_back(2000000 + i, "CALL" + std::to_string(i) + " First Last");
    db.ReplaceNames(LibraryDatabase::NameKind::Channels, channels);
    db.ReplaceNames(LibraryDatabase::NameKind::RadioIds, ids);
    SqliteStatement(
        db.Handle(),
        "INSERT INTO heard SELECT recording_id, position FROM logs WHERE position % 10 = 0")
        .Run();
  }
  fs::rename(part, path);
  return path;
}

void SearchNamed(benchmark::State& state, const LibraryQuery& query, bool names) {
  const std::string path = NamedLibrary();
  std::string error;
  const auto db = LibraryDatabase::Open(path, LibraryDatabase::Access::ReadOnly, error);
  size_t hits = 0;
  for (auto _ : state) {
    std::string csv = LibraryCsvTitle(Charset::Utf8, names);
    hits = 0;
    ForEachLibraryHit(*db, query, [&](const LibraryHit& h) {
      AppendLibraryCsvLine(csv, h, Charset::Utf8, names);
      ++hits;
    });
    benchmark::DoNotOptimize(csv);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

LibraryQuery DmrMarch() {
  LibraryQuery q;
  for (bool& m : q.Filter.Mode) m = false;
  q.Filter.Mode[kModeBoxDmr] = true;
  double from = 0, to = 0;
  TryEncodeDateTime(2023, 3, 1, 0, 0, 0, from);
  TryEncodeDateTime(2023, 3, 31, 23, 59, 59, to);
  q.From = from;
  q.To = to;
  return q;
}

// The searches above with the NAME column (names looked up per log), and
// with a NAME text as the filter.
void SearchFrequencyWithNames(benchmark::State& state) {
  LibraryQuery q;
  q.Filter.FreqAll = false;
  q.Filter.FreqText = "145.5";
  SearchNamed(state, q, true);
}
BENCHMARK(SearchFrequencyWithNames)->Unit(benchmark::kMillisecond);

void SearchModeAndMonthWithNames(benchmark::State& state) { SearchNamed(state, DmrMarch(), true); }
BENCHMARK(SearchModeAndMonthWithNames)->Unit(benchmark::kMillisecond);

void SearchNameAndMonth(benchmark::State& state) {
  LibraryQuery q = DmrMarch();
  q.Filter = LogFilter{};
  q.NameText = "channel 1455";
  SearchNamed(state, q, true);
}
BENCHMARK(SearchNameAndMonth)->Unit(benchmark::kMillisecond);

// Heard marks on 100,000 logs: the plain search, and UNHEARD ONLY.
void SearchModeAndMonthMarked(benchmark::State& state) { SearchNamed(state, DmrMarch(), false); }
BENCHMARK(SearchModeAndMonthMarked)->Unit(benchmark::kMillisecond);

void SearchModeAndMonthUnheard(benchmark::State& state) {
  LibraryQuery q = DmrMarch();
  q.UnheardOnly = true;
  SearchNamed(state, q, false);
}
BENCHMARK(SearchModeAndMonthUnheard)->Unit(benchmark::kMillisecond);

}  // namespace

// Runs `work` in a child process and gives the child's peak memory in KiB;
// ends the run when the child fails.
long ChildPeakKiB(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    work();
    ::_exit(0);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a measured child failed\n");
    std::exit(1);
  }
  return usage.ru_maxrss;
}

// NAMES... with a list of a million DMR IDs (about 48 MB): the time of the
// import and the memory it takes beyond the process's own, each import in
// a child of its own so that its peak is its alone.
void ImportMillionIds(benchmark::State& state) {
  const std::string list = LibraryDir() + "/million-ids.csv";
  if (!fs::exists(list)) {
    std::ofstream out(list + ".part", std::ios::binary);
    out << "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";
    for (int i = 1; i <= 1000000; ++i)
      out << 1000000 + i << ",XX" << i << "ABC,Firstname,Lastname,Some City,State,Country\r\n";
    out.close();
    fs::rename(list + ".part", list);
  }
  const std::string db = LibraryDir() + "/bench-names.db";
  // What a child that imports nothing peaks at: the process it was forked from.
  const long baseKiB = ChildPeakKiB([] {});
  long peakKiB = 0;
  std::vector<double> times;
  for (auto _ : state) {
    for (const char* end : {"", "-wal", "-shm"}) fs::remove(db + end);
    const auto t0 = std::chrono::steady_clock::now();
    peakKiB = std::max(
        peakKiB, ChildPeakKiB([&] {
          std::string error;
          auto library = LibraryDatabase::Open(db, LibraryDatabase::Access::ReadWrite, error);
          if (!library || ImportNameFile(*library, NameListKind::RadioIds, list).Outcome !=
                              NameImportOutcome::Imported)
            ::_exit(1);
        }));
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    state.SetIterationTime(times.back());
  }
  // As the window did before: the text read whole, read into a table of
  // entries, then stored.
  const long wholeKiB = ChildPeakKiB([&] {
    for (const char* end : {"", "-wal", "-shm"}) fs::remove(db + end);
    std::ifstream in(list, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const NameListResult read = ReadRadioIdList(text);
    std::vector<std::pair<int64_t, std::string>> entries;
    for (const NamedNumber& e : read.Entries) entries.emplace_back(e.Number, e.Name);
    std::string error;
    auto library = LibraryDatabase::Open(db, LibraryDatabase::Access::ReadWrite, error);
    if (!library) ::_exit(1);
    library->ReplaceNames(LibraryDatabase::NameKind::RadioIds, entries);
  });
  state.counters["held_whole_MiB"] = static_cast<double>(wholeKiB - baseKiB) / 1024;
  state.counters["list_MiB"] = static_cast<double>(fs::file_size(list)) / (1 << 20);
  state.counters["beyond_process_MiB"] = static_cast<double>(peakKiB - baseKiB) / 1024;
}
BENCHMARK(ImportMillionIds)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// `--joined` of every log of a 900-minute recording (4.1 GB, made by
// tools/bench-library-prepare): the companion's time and peak memory, which
// must not grow with the sound joined.
void JoinNineHundredMinutes(benchmark::State& state) {
  const std::string dir = LibraryDir() + "/long";
  const std::string rec = dir + "/rec900.wav";
  if (!fs::exists(rec)) {
    std::fprintf(stderr, "%s is missing: run tools/bench-library-prepare\n", rec.c_str());
    std::exit(1);
  }
  const std::string db = dir + "/long.db", out = dir + "/joined.wav";
  if (!fs::exists(db)) TimeProgram({MV_SCAN_EXE, "--index", db, rec});
  long peakKiB = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    peakKiB = std::max(peakKiB, ChildPeakKiB([&] {
                         const int null = ::open("/dev/null", O_WRONLY);
                         ::dup2(null, 1);
                         ::execl(MV_SCAN_EXE, MV_SCAN_EXE, "--search", db.c_str(), "--joined",
                                 out.c_str(), "--force", static_cast<char*>(nullptr));
                         ::_exit(127);
                       }));
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["joined_MiB"] = static_cast<double>(fs::file_size(out)) / (1 << 20);
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
  fs::remove(out);
}
BENCHMARK(JoinNineHundredMinutes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
