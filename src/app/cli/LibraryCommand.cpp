#include "app/cli/LibraryCommand.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/CliUsage.h"
#include "app/cli/FilterOptions.h"
#include "app/cli/OutputChecks.h"
#include "app/cli/OutputChunks.h"
#include "app/cli/ProgressLine.h"
#include "beacon/BeaconMap.h"
#include "library/LibraryBeacons.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryIndexRun.h"
#include "library/LibraryIndexer.h"
#include "library/LibraryRebuild.h"
#include "library/LibrarySearch.h"
#include "library/LogClipExport.h"
#include "library/SqliteError.h"
#include "sys/OutputTargets.h"
#include "sys/UserLocale.h"

namespace mv {
namespace {

int Usage(const std::string& why) { return UsageError(why, UsagePart::Library); }

std::string StoredLine(const IndexedRecording& r) {
  std::string line = r.File.Path + ": ";
  switch (r.Status) {
    case RecordingStatus::Read:
      line += std::to_string(r.Logs.size()) + " logs";
      // Read to its end with a problem (cut short, the log table full):
      // named on the run that read it, as on every run after.
      if (r.Problem != RecordingProblem::None)
        line += std::string(", ") + RecordingProblemWord(r.Problem) + ": " + r.Message;
      break;
    case RecordingStatus::Refused: line += "refused: " + r.Message; break;
    case RecordingStatus::NoRecords: line += RecordingStatusWord(r.Status); break;
    case RecordingStatus::Stopped:
      line += std::to_string(r.Logs.size()) + " logs, stopped early: " + r.Message;
      break;
  }
  return line + '\n';
}

int Index(int argc, char** argv, CliOutput& out) {
  if (argc < 3) return Usage("--index needs a library file");
  const std::string dbPath = argv[2];
  IndexOptions options;
  bool rebuild = false;
  std::vector<std::string> paths;
  for (int i = 3; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--jobs") {
      char* end = nullptr;
      const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
      if (!end || *end || n < 1 || n > 256) return Usage("--jobs needs a number from 1 to 256");
      options.Workers = static_cast<int>(n);
      ++i;
    } else if (a == "--rebuild") {
      rebuild = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("unknown option " + std::string(a));
    } else {
      paths.emplace_back(a);
    }
  }
  if (paths.empty()) return Usage("--index needs files or folders to index");
  // The lines it prints must not land in the library or a recording.
  if (const std::optional<int> exit =
          CheckOutputs({{{"-", OutputKind::CsvList}}, paths, dbPath, false}))
    return *exit;

  ProgressLine progress;
  options.OnProgress = [&](int done, int total) { progress.Show(done, total); };
  // A line that cannot be printed does not stop the indexing: what is
  // stored is worth keeping; the run ends with status 1 all the same.
  options.OnStored = [&](const IndexedRecording& r) {
    progress.Clear();
    out.Print(StoredLine(r));
  };
  // Another run writing the same library is waited for, and said.
  options.OnWaiting = [&] {
    progress.Clear();
    std::cerr << "Waiting for another indexing or rebuild of the library \"" << dbPath
              << "\" to end\n";
  };
  IndexSummary s;
  if (rebuild) {
    // Made anew beside the old library, which stays until the new one is
    // whole.
    const RebuildResult r = RebuildLibrary(dbPath, paths, options);
    progress.Clear();
    if (r.Outcome != RebuildOutcome::Replaced) {
      std::cerr << r.Error << '\n';
      return 1;
    }
    s = r.Summary;
  } else {
    const IndexRunResult r = IndexLibraryFile(dbPath, paths, options);
    progress.Clear();
    if (r.Outcome == IndexRunOutcome::Refused) {
      std::cerr << r.Error << '\n';
      return 1;
    }
    if (r.Outcome != IndexRunOutcome::Indexed) {
      std::cerr << "Cannot write the library \"" << dbPath << "\": " << r.Error << '\n';
      return 1;
    }
    s = r.Summary;
  }
  progress.Clear();
  for (const std::string& p : s.Problems) std::cerr << p << '\n';
  // Recordings not read again whose last reading failed are named again:
  // a run that only counted them as unchanged hid them.
  for (const LibraryDatabase::ProblemRecording& p : s.UnchangedProblems)
    std::cerr << p.Path << ": " << RecordingProblemWord(p.Problem) << " (unchanged): " << p.Message
              << '\n';
  // Recordings under a folder that could not be read are kept as they were,
  // and so are those a rebuild could not reach.
  const std::string kept =
      (s.Offline > 0 ? ", " + std::to_string(s.Offline) + " kept offline" : std::string()) +
      (s.NotChecked > 0 ? ", " + std::to_string(s.NotChecked) + " not checked" : std::string());
  out.Print(std::to_string(s.Found) + " recordings: " + std::to_string(s.Read) + " read, " +
            std::to_string(s.Unchanged) + " unchanged, " + std::to_string(s.Refused) +
            " refused, " + std::to_string(s.Stopped) + " stopped early, " +
            std::to_string(s.Dropped) + " dropped" + kept + "\n");
  const bool failed = s.Refused + s.Stopped > 0 || !s.Problems.empty();
  return failed || out.StandardOutputFailed() ? 1 : 0;
}

// The matching logs' sound: a WAV per log into the folder `clips`, and one
// of them all in `joined`. Problems are told on standard error; 1 when any.
int WriteSound(const LibraryDatabase& db, const LibraryQuery& query,
               const std::optional<std::string>& clips, const std::optional<std::string>& joined,
               CliOutput& out) {
  std::vector<LibraryHit> hits;
  try {
    hits = SearchLibrary(db, query);
  } catch (const SqliteError& e) {
    std::cerr << "Cannot read the library \"" << db.Path() << "\": " << e.what() << '\n';
    return 1;
  }
  // No output replaces a recording it is made from, --force or not.
  if (joined)
    if (const std::optional<FileIdentity> out =
            DescriptorOfName(*joined) ? std::nullopt : IdentityOf(*joined)) {
      for (const LibraryHit& hit : hits)
        if (IdentityOf(hit.Path) == out) {
          std::cerr << "moltravesco-scan: output " << *joined
                    << " is the same file as the recording " << hit.Path << '\n';
          return 2;
        }
    }
  bool failed = false;
  if (clips) {
    // The folder is made when it is not there yet, as a file output is.
    std::error_code ec;
    std::filesystem::create_directories(*clips, ec);
    if (ec) {
      std::cerr << "Cannot make the folder \"" << *clips << "\": " << ec.message() << '\n';
      failed = true;
    } else {
      const ClipExportResult r = WriteLogClips(hits, *clips);
      for (const std::string& p : r.Problems) std::cerr << p << '\n';
      out.Print(std::to_string(r.Written.size()) + " clips written to " + *clips + "\n");
      failed = failed || !r.Problems.empty();
    }
  }
  if (joined) {
    JoinedLogClips join(hits);
    for (const std::string& p : join.Problems()) std::cerr << p << '\n';
    const size_t planned = join.Problems().size();
    failed = failed || planned > 0;
    if (join.Count() == 0) {
      std::cerr << "No log's sound to join into " << *joined << '\n';
      failed = true;
    } else if (!out.WriteStreamed(*joined, [&](const ChunkSink& put) { return join.Write(put); })) {
      // A recording that changed while it was copied: named, the output kept as it was.
      for (size_t i = planned; i < join.Problems().size(); ++i)
        std::cerr << join.Problems()[i] << '\n';
      failed = true;
    }
  }
  return failed || out.StandardOutputFailed() ? 1 : 0;
}

// Thrown out of the search when the output took no more: the rest of the
// library need not be read.
struct OutputStopped {};

int Search(int argc, char** argv, CliOutput& out) {
  if (argc < 3) return Usage("--search needs a library file");
  const std::string dbPath = argv[2];
  FilterOptions filter;
  std::optional<std::string> target, clips, joined;
  bool force = false, names = false;
  for (int i = 3; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--force" || a == "--names") {
      (a == "--force" ? force : names) = true;
      continue;
    }
    const bool output = a == "--logs" || a == "--clips" || a == "--joined";
    if (!output && !IsFilterOption(a, FilterDates::Taken))
      return Usage("unknown argument " + std::string(a));
    if (i + 1 >= argc) return Usage(std::string(a) + " needs a value");
    const char* v = argv[++i];
    if (a == "--logs")
      target = v;
    else if (a == "--clips")
      clips = v;
    else if (a == "--joined")
      joined = v;
    else if (std::string why; !TakeFilterOption(a, v, filter, why))
      return Usage(why);
  }
  if (!target && !clips && !joined) return Usage("--search needs --logs OUT");
  std::vector<OutputName> outputs;
  if (target) outputs.push_back({*target, OutputKind::CsvList});
  if (joined) outputs.push_back({*joined, OutputKind::Wav});
  if (const std::optional<int> exit = CheckOutputs({outputs, {}, dbPath, force})) return *exit;

  std::string error;
  const std::unique_ptr<LibraryDatabase> db =
      LibraryDatabase::Open(dbPath, LibraryDatabase::Access::ReadOnly, error);
  if (!db) {
    std::cerr << error << '\n';
    return 1;
  }
  LibraryQuery query;
  query.Filter = filter.Filter;
  query.From = filter.From;
  query.To = filter.To;
  // Every output asked for is written, whatever became of the others.
  int sound = 0;
  if (clips || joined) {
    sound = WriteSound(*db, query, clips, joined, out);
    if (sound == 2 || !target) return sound;
  }
  const Charset cs = UserCharset();
  std::optional<std::string> readError;
  // Each line goes out as it is found: the first at once, memory the same
  // for ten lines or ten million.
  const bool written = out.WriteStreamed(*target, [&](const ChunkSink& put) {
    OutputChunks chunks(put);
    chunks.Text() = LibraryCsvTitle(cs, names);
    if (!chunks.Flush()) return true;
    bool first = true;  // the first hit goes out at once, however slow the next
    try {
      ForEachLibraryHit(*db, query, [&](const LibraryHit& hit) {
        AppendLibraryCsvLine(chunks.Text(), hit, cs, names);
        if (!(first ? chunks.Flush() : chunks.Added())) throw OutputStopped{};
        first = false;
      });
    } catch (const OutputStopped&) {
      return true;  // the output tells its own failure
    } catch (const SqliteError& e) {
      readError = e.what();
      return false;
    }
    chunks.Flush();
    return true;
  });
  if (readError) {
    std::cerr << "Cannot read the library \"" << dbPath << "\": " << *readError << '\n';
    return 1;
  }
  return written && sound == 0 ? 0 : 1;
}

// --search-beacons DB [--id TEXT] [--country N] [--protocol FAMILY]
// [--from ...] [--to ...] [--force] [--beacons OUT] [--beacons-map OUT.kml]
int SearchBeacons(int argc, char** argv, CliOutput& out) {
  if (argc < 3) return Usage("--search-beacons needs a library file");
  const std::string dbPath = argv[2];
  BeaconQuery query;
  FilterOptions dates;
  std::optional<std::string> target, map;
  bool force = false;
  for (int i = 3; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--force") {
      force = true;
      continue;
    }
    const bool own = a == "--beacons" || a == "--beacons-map" || a == "--id" || a == "--country" ||
                     a == "--protocol";
    if (!own && a != "--from" && a != "--to") return Usage("unknown argument " + std::string(a));
    if (i + 1 >= argc) return Usage(std::string(a) + " needs a value");
    const char* v = argv[++i];
    if (a == "--beacons")
      target = v;
    else if (a == "--beacons-map") {
      if (!BeaconMapFormatOf(v))
        return Usage(std::string("--beacons-map needs a name ending in .kml, .gpx or .geojson: ") +
                     v);
      map = v;
    } else if (a == "--id")
      query.IdText = v;
    else if (a == "--country")
      query.Country = v;
    else if (a == "--protocol")
      query.ProtocolFamily = v;
    else if (std::string why; !TakeFilterOption(a, v, dates, why))
      return Usage(why);
  }
  if (!target && !map) return Usage("--search-beacons needs --beacons OUT or --beacons-map OUT");
  query.From = dates.From;
  query.To = dates.To;
  std::vector<OutputName> outputs;
  if (target) outputs.push_back({*target, OutputKind::CsvList});
  if (map) outputs.push_back({*map, OutputKind::Map});
  if (const std::optional<int> exit = CheckOutputs({outputs, {}, dbPath, force})) return *exit;
  std::string error;
  const std::unique_ptr<LibraryDatabase> db =
      LibraryDatabase::Open(dbPath, LibraryDatabase::Access::ReadOnly, error);
  if (!db) {
    std::cerr << error << '\n';
    return 1;
  }
  const Charset cs = UserCharset();
  std::string text = BeaconSearchCsvTitle(cs);
  std::vector<std::pair<double, BeaconMapEntry>> entries;
  try {
    ForEachBeaconHit(*db, query, [&](const BeaconHit& hit) {
      if (target) AppendBeaconSearchCsvLine(text, hit, cs);
      if (map) entries.emplace_back(hit.Time.value_or(0.0), BeaconMapEntryOf(hit));
    });
  } catch (const SqliteError& e) {
    std::cerr << "Cannot read the library \"" << dbPath << "\": " << e.what() << '\n';
    return 1;
  }
  bool ok = true;
  if (target) ok &= out.Write(*target, text);
  if (map) {
    // Each beacon's track in the order it was heard, across recordings.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BeaconMapEntry> sorted;
    sorted.reserve(entries.size());
    for (auto& [time, entry] : entries) sorted.push_back(std::move(entry));
    ok &= out.Write(*map, BeaconMapText(*BeaconMapFormatOf(*map), sorted));
  }
  return ok ? 0 : 1;
}

}  // namespace

bool IsLibraryCommand(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string_view a = argv[1];
  return a == "--index" || a == "--search" || a == "--search-beacons";
}

int RunLibraryCommand(int argc, char** argv, CliOutput& out) {
  const std::string_view command = argv[1];
  if (command == "--index") return Index(argc, argv, out);
  if (command == "--search-beacons") return SearchBeacons(argc, argv, out);
  return Search(argc, argv, out);
}

}  // namespace mv
