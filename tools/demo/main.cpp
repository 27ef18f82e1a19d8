// moltravesco-demo: writes a recording such as the receiver makes, with
// receptions in every receive mode and the records that come with them,
// to try the program on and to feed benchmarks.
//
//   moltravesco-demo OUT.wav [--seed N] [--minutes M] [--records-per-minute R]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MoltravescoVersion.h"
#include "recgen/DemoRecording.h"
#ifdef _WIN32
#include "sys/WideText.h"
#endif

namespace {

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "moltravesco-demo: %s\n", why);
  std::fprintf(stderr,
               "usage: moltravesco-demo OUT.wav [--seed N] [--minutes M] [--records-per-minute R]\n"
               "  --seed N                 random seed, 0..4294967295 (default 1)\n"
               "  --minutes M              length in minutes, > 0 and at most 900 (default 3)\n"
               "  --records-per-minute R   records aimed at per minute (default 325)\n");
  return 2;
}

// The name is UTF-8, which Windows takes only as UTF-16.
std::FILE* CreateOutput(const char* path) {
#ifdef _WIN32
  return _wfopen(mv::WideFromUtf8(path).c_str(), L"wb");
#else
  return std::fopen(path, "wb");
#endif
}

bool ParseUnsigned(const char* text, unsigned long long max, unsigned long long& out) {
  if (!*text || *text == '-' || *text == '+') return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(text, &end, 10);
  return errno == 0 && *end == '\0' && out <= max;
}

bool ParseMinutes(const char* text, double& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text, &end);
  // The data size must fit the 32-bit header fields.
  return errno == 0 && end != text && *end == '\0' && out > 0 && out <= 900;
}

}  // namespace

int main(int argc, char** argv) {
  mv::DemoOptions options;
  const char* outPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    unsigned long long v = 0;
    if (arg == "--help" || arg == "-h") {
      Usage(nullptr);
      return 0;
    }
    if (arg == "--version") {
      std::printf("moltravesco-demo " MOLTRAVESCO_VERSION "\n");
      return 0;
    }
    if (arg == "--seed") {
      if (!hasValue || !ParseUnsigned(argv[++i], 0xFFFFFFFFull, v)) return Usage("bad --seed");
      options.Seed = static_cast<uint32_t>(v);
    } else if (arg == "--minutes") {
      if (!hasValue || !ParseMinutes(argv[++i], options.Minutes)) return Usage("bad --minutes");
    } else if (arg == "--records-per-minute") {
      if (!hasValue || !ParseUnsigned(argv[++i], 1000000, v))
        return Usage("bad --records-per-minute");
      options.RecordsPerMinute = static_cast<int>(v);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(("unknown option " + arg).c_str());
    } else if (!outPath) {
      outPath = argv[i];
    } else {
      return Usage("more than one output file");
    }
  }
  if (!outPath) return Usage("no output file");

  std::FILE* f = CreateOutput(outPath);
  if (!f) {
    std::fprintf(stderr, "moltravesco-demo: cannot create %s: %s\n", outPath, std::strerror(errno));
    return 1;
  }
  bool writeOk = true;
  const mv::DemoStats st = mv::WriteDemoRecording(options, [&](const uint8_t* data, size_t size) {
    if (writeOk && std::fwrite(data, 1, size, f) != size) writeOk = false;
  });
  if (std::fclose(f) != 0) writeOk = false;
  if (!writeOk) {
    std::fprintf(stderr, "moltravesco-demo: writing %s failed\n", outPath);
    return 1;
  }

  std::printf("%s: %lld bytes, %lld records (", outPath, static_cast<long long>(st.FileBytes),
              static_cast<long long>(st.Records));
  std::printf("-- %lld", static_cast<long long>(st.ByKind[0]));
  for (int k = 1; k <= 9; ++k)
    std::printf(", D%d %lld", k, static_cast<long long>(st.ByKind[static_cast<size_t>(k)]));
  std::printf(")\n");
  std::printf(
      "%d receptions, %lld busy and %lld idle event records, %d frequency changes, "
      "%d mode changes, %d time skips, %d broken runs, beacons %d valid / %d damaged / "
      "%d uncorrectable, %d GoHome\n",
      st.Receptions, static_cast<long long>(st.BusyRecords), static_cast<long long>(st.IdleRecords),
      st.FreqChanges, st.ModeChanges, st.TimeSkips, st.BrokenRuns, st.BeaconsValid,
      st.BeaconsDamaged, st.BeaconsUncorrectable, st.GoHome);
  return 0;
}
