#pragma once
// A folder of generated recordings of every kind the library must cope
// with, and the companion run on it as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LibraryRecordings.h"
#include "support/ShellRun.h"

namespace mv::testing {

class LibraryCli : public ::testing::Test {
 protected:
  std::unique_ptr<TestFolder> folder;
  fs::path dir, lib, db;

  void SetUp() override {
    folder = std::make_unique<TestFolder>("mv-lib");
    dir = folder->Path();
    lib = dir / "card";
    db = dir / "library.db";
    fs::create_directories(lib);
  }
  void TearDown() override { folder.reset(); }

  // Every kind of file a card may hold.
  void WriteMixedFolder() {
    WriteBytes(lib / "REC0001.wav", Varied(1));
    WriteBytes(lib / "REC0002.WAV", Varied(2, true));
    WriteBytes(lib / "sub" / "deeper" / "REC0003.wav", Varied(3));
    WriteBytes(lib / "odd, \"name\".wav", Varied(4));

    RecordingBuilder damaged = VariedBuilder(5);
    damaged.Faults().RiffSize = 1234;
    damaged.Faults().DataSize = 0x7FFFFFF0;
    WriteBytes(lib / "damaged.wav", damaged.Build());

    RecordingBuilder cut = VariedBuilder(6, true);
    cut.Faults().TruncateTo = static_cast<size_t>(cut.BytePosition(38400 * 14) + 1);
    WriteBytes(lib / "cut.wav", cut.Build());

    RecordingBuilder refused = VariedBuilder(7);
    refused.Faults().RiffId = "RIFX";
    WriteBytes(lib / "refused.wav", refused.Build());
    WriteBytes(lib / "empty.wav", {});

    RecordingBuilder badDate = VariedBuilder(8);
    EventFields bad;
    bad.Month = 13;
    badDate.PlaceRecord(38400 * 20, EventRecordBytes(bad));
    WriteBytes(lib / "baddate.wav", badDate.Build());

    WriteBytes(lib / "notes.txt", {'h', 'i'});
  }

  // Runs the companion; `args` is given to the shell as it stands.
  CliResult Run(const std::string& args) { return RunShell(dir, "'" MV_SCAN_EXE "' " + args); }

  static std::string Quoted(const std::string& s) { return ShellQuoted(s); }

  // Every *.wav / *.WAV under the card, by path in byte order.
  std::vector<std::string> Recordings() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(lib)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".wav" || ext == ".WAV")) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  static std::string PathField(const std::string& path) {
    if (path.find_first_of(",\"\r\n") == std::string::npos) return path;
    std::string q = "\"";
    for (char c : path) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  }

  // A --logs row as the search writes it: its eight cells (only VARIOUS,
  // the last, may hold a comma) each a CSV field of their own.
  static std::string SearchRow(const std::string& row) {
    std::string out;
    size_t at = 0;
    for (int cell = 0; cell < 8; ++cell) {
      const size_t comma = cell < 7 ? row.find(',', at) : std::string::npos;
      out += (cell ? "," : "") + PathField(row.substr(at, comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    return out;
  }

  // The search output that per-file runs of --logs with the same filters
  // give: each recording's rows, prefixed by its path. `keep` picks rows.
  template <typename Keep>
  std::string PerFileExpectation(const std::string& filterArgs, Keep keep) {
    std::string title;
    std::string body;
    for (const std::string& path : Recordings()) {
      const CliResult r = Run("--logs - " + filterArgs + " " + Quoted(path));
      const size_t firstEnd = r.out.find("\r\n");
      if (firstEnd == std::string::npos) continue;  // could not be read at all
      if (title.empty()) title = "File," + r.out.substr(0, firstEnd + 2);
      for (size_t at = firstEnd + 2; at < r.out.size();) {
        const size_t end = r.out.find("\r\n", at);
        const std::string row = r.out.substr(at, end - at);
        if (keep(row)) body += PathField(path) + "," + SearchRow(row) + "\r\n";
        at = end + 2;
      }
    }
    return title + body;
  }
  std::string PerFileExpectation(const std::string& filterArgs) {
    return PerFileExpectation(filterArgs, [](const std::string&) { return true; });
  }
};

}  // namespace mv::testing
