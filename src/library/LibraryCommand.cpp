#include "library/LibraryCommand.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/LibraryDatabase.h"
#include "library/LibraryIndexer.h"
#include "library/LibrarySearch.h"
#include "library/SqliteError.h"
#include "platform/DateTime.h"
#include "sys/FileReplace.h"
#include "sys/UserLocale.h"

namespace mv {
namespace {

constexpr const char* kUsage =
    "usage: moltravesco-scan --index LIBRARY.db [--jobs N] PATH...\n"
    "       moltravesco-scan --search LIBRARY.db [--modes LIST] [--freq TEXT] [--code TEXT]\n"
    "                        [--from \"YYYY/MM/DD HH:NN:SS\"] [--to \"YYYY/MM/DD HH:NN:SS\"]\n"
    "                        --logs OUT.csv\n"
    "\n"
    "  --index    reads the recordings (*.wav, *.WAV) in the files and folders\n"
    "             given that are new or changed since the last run, and drops\n"
    "             those gone from under them; --jobs: recordings read at once\n"
    "             (default: one per processor)\n"
    "  --search   writes the logs of every indexed recording that the filters\n"
    "             admit, each line the recording's path and the log grid's row;\n"
    "             --modes, --freq and --code as for one recording, --from and\n"
    "             --to bound the log's start (both included)\n"
    "  OUT may be - for standard output.\n";

int Usage(const std::string& why) {
  std::cerr << "moltravesco-scan: " << why << '\n' << kUsage;
  return 2;
}

bool WriteOut(const std::string& path, std::string_view bytes) {
  if (path == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  const FileResult r = WriteFileAtomically(path, bytes);
  if (!r.Ok) std::cerr << r.Error << '\n';
  return r.Ok;
}

// The progress line, on a terminal only: rewritten in place, wiped at the end.
class ProgressLine {
 public:
  ProgressLine() : shown_(::isatty(STDERR_FILENO) == 1) {}
  void Show(int done, int total) {
    if (!shown_ || total == 0) return;
    std::cerr << "\r\033[Kindexing: " << done << " of " << total << " recordings" << std::flush;
    drawn_ = true;
  }
  void Clear() {
    if (drawn_) std::cerr << "\r\033[K" << std::flush;
    drawn_ = false;
  }

 private:
  bool shown_;
  bool drawn_ = false;
};

int Index(int argc, char** argv) {
  if (argc < 3) return Usage("--index needs a library file");
  const std::string dbPath = argv[2];
  IndexOptions options;
  std::vector<std::string> paths;
  for (int i = 3; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--jobs") {
      char* end = nullptr;
      const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
      if (!end || *end || n < 1 || n > 256) return Usage("--jobs needs a number from 1 to 256");
      options.Workers = static_cast<int>(n);
      ++i;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("unknown option " + std::string(a));
    } else {
      paths.emplace_back(a);
    }
  }
  if (paths.empty()) return Usage("--index needs files or folders to index");

  std::string error;
  const std::unique_ptr<LibraryDatabase> db =
      LibraryDatabase::Open(dbPath, LibraryDatabase::Access::ReadWrite, error);
  if (!db) {
    std::cerr << error << '\n';
    return 1;
  }
  ProgressLine progress;
  options.OnProgress = [&](int done, int total) { progress.Show(done, total); };
  options.OnStored = [&](const IndexedRecording& r) {
    progress.Clear();
    std::cout << r.File.Path << ": ";
    switch (r.Status) {
      case RecordingStatus::Read: std::cout << r.Logs.size() << " logs"; break;
      case RecordingStatus::Refused: std::cout << "refused: " << r.Message; break;
      case RecordingStatus::Stopped:
        std::cout << r.Logs.size() << " logs, stopped early: " << r.Message;
        break;
    }
    std::cout << '\n' << std::flush;
  };
  IndexSummary s;
  try {
    s = IndexLibrary(*db, paths, options);
  } catch (const SqliteError& e) {
    progress.Clear();
    std::cerr << "Cannot write the library \"" << dbPath << "\": " << e.what() << '\n';
    return 1;
  }
  progress.Clear();
  for (const std::string& p : s.Problems) std::cerr << p << '\n';
  std::cout << s.Found << " recordings: " << s.Read << " read, " << s.Unchanged << " unchanged, "
            << s.Refused << " refused, " << s.Stopped << " stopped early, " << s.Dropped
            << " dropped\n";
  return s.Refused + s.Stopped > 0 || !s.Problems.empty() ? 1 : 0;
}

int Search(int argc, char** argv) {
  if (argc < 3) return Usage("--search needs a library file");
  const std::string dbPath = argv[2];
  LibraryQuery q;
  std::optional<std::string> out;
  for (int i = 3; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a != "--modes" && a != "--freq" && a != "--code" && a != "--from" && a != "--to" &&
        a != "--logs")
      return Usage("unknown argument " + std::string(a));
    if (i + 1 >= argc) return Usage(std::string(a) + " needs a value");
    const char* v = argv[++i];
    if (a == "--logs") {
      out = v;
    } else if (a == "--freq") {
      q.Filter.FreqAll = false;
      q.Filter.FreqText = v;
    } else if (a == "--code") {
      q.Filter.CodeAll = false;
      q.Filter.CodeText = v;
    } else if (a == "--modes") {
      if (!ParseModeList(v, q.Filter)) return Usage(std::string("unknown mode in --modes: ") + v);
    } else {
      try {
        (a == "--from" ? q.From : q.To) = StrToDateTimeStrict(v);
      } catch (const ConvertError&) {
        return Usage(std::string(a) + " needs a date-time as \"YYYY/MM/DD HH:NN:SS\": " + v);
      }
    }
  }
  if (!out) return Usage("--search needs --logs OUT");

  std::string error;
  const std::unique_ptr<LibraryDatabase> db =
      LibraryDatabase::Open(dbPath, LibraryDatabase::Access::ReadOnly, error);
  if (!db) {
    std::cerr << error << '\n';
    return 1;
  }
  const Charset cs = UserCharset();
  std::string text = LibraryCsvTitle(cs);
  try {
    ForEachLibraryHit(*db, q, [&](const LibraryHit& hit) { AppendLibraryCsvLine(text, hit, cs); });
  } catch (const SqliteError& e) {
    std::cerr << "Cannot read the library \"" << dbPath << "\": " << e.what() << '\n';
    return 1;
  }
  return WriteOut(*out, text) ? 0 : 1;
}

}  // namespace

bool IsLibraryCommand(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string_view a = argv[1];
  return a == "--index" || a == "--search";
}

int RunLibraryCommand(int argc, char** argv) {
  try {
    return std::string_view(argv[1]) == "--index" ? Index(argc, argv) : Search(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "moltravesco-scan: not enough memory\n";
    return 1;
  }
}

}  // namespace mv
