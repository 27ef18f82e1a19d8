// The companion's library commands for daily use: recordings with
// problems named again on every --index run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "library/LibraryDatabase.h"

namespace mv::testing {
namespace {

// The second run said "9 unchanged" and nothing else: the refused and the
// stopped recordings were forgotten, and a cut-short one was never named.
TEST_F(LibraryCli, IndexNamesTheRecordingsWithProblemsOnEveryRun) {
  WriteMixedFolder();
  ASSERT_EQ(Run("--index library.db card").status, 1);
  const CliResult again = Run("--index library.db card");
  EXPECT_EQ(again.out,
            "9 recordings: 0 read, 9 unchanged, 0 refused, 0 stopped early, 0 dropped\n");
  EXPECT_EQ(again.err,
            lib.string() +
                "/baddate.wav: stopped early (unchanged): '2019/13/02 03:04:05' is not a "
                "valid date and time\n" +
                // Cut short: a card that filled, and a header that declares far
                // more sound than the file holds.
                lib.string() +
                "/cut.wav: cut short (unchanged): 20.0 s of the sound its header declares "
                "are missing\n" +
                lib.string() +
                "/damaged.wav: cut short (unchanged): 27928.0 s of the sound its header "
                "declares are missing\n" +
                lib.string() + "/empty.wav: refused (unchanged): Invalid file.\n" + lib.string() +
                "/refused.wav: refused (unchanged): Invalid file.\n");
}

// Offset of the first sound byte of a WAV image: past "data" and its size.
size_t SoundStart(const std::string& wav) { return wav.find("data") + 8; }

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(LibraryCli, SearchWritesTheMatchingLogsSoundAsClipsOrJoined) {
  WriteBytes(lib / "REC0001.wav", Varied(1));
  WriteBytes(lib / "REC0002.wav", Varied(2));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  const std::string csv = Run("--search library.db --modes DMR --logs -").out;
  const int logs = static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1;
  ASSERT_GT(logs, 1);

  const CliResult clips = Run("--search library.db --modes DMR --clips clips");
  EXPECT_EQ(clips.status, 0) << clips.err;
  EXPECT_EQ(clips.out, std::to_string(logs) + " clips written to clips\n");
  const std::vector<fs::path> first = FilesIn(dir / "clips");
  ASSERT_EQ(first.size(), static_cast<size_t>(logs));
  // Named by date, time and frequency, e.g. "2024-02-02 11-00-01 0145.61250.wav".
  for (const fs::path& f : first) {
    const std::string name = f.filename();
    EXPECT_TRUE(name.starts_with("2024-0")) << name;
    EXPECT_TRUE(name.ends_with(".wav")) << name;
    const std::string wav = Slurp(f);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_GT(wav.size(), SoundStart(wav) + 38400) << name;  // over half a second each
  }
  // Again: new names beside the old files, which keep their bytes.
  std::vector<std::string> before;
  for (const fs::path& f : first) before.push_back(Slurp(f));
  ASSERT_EQ(Run("--search library.db --modes DMR --clips clips").status, 0);
  const std::vector<fs::path> both = FilesIn(dir / "clips");
  EXPECT_EQ(both.size(), 2 * first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Slurp(first[i]), before[i]);
  EXPECT_TRUE(fs::exists(dir / "clips" / (first[0].stem().string() + " (2).wav")));

  // Joined: every clip's sound in order, half a second between two.
  const CliResult joined = Run("--search library.db --modes DMR --joined all.wav");
  EXPECT_EQ(joined.status, 0) << joined.err;
  const std::string all = Slurp(dir / "all.wav");
  std::string expected = before[0].substr(0, SoundStart(before[0]));
  // The clips in search order: by recording, then by time, as named.
  for (size_t i = 0; i < before.size(); ++i) {
    if (i > 0) expected += std::string(38400, '\0');
    const std::string& clip = before[i];
    // What the clip declares (and a player plays), in whole samples.
    const auto* size = reinterpret_cast<const uint8_t*>(clip.data() + SoundStart(clip) - 4);
    const size_t declared = size[0] | size[1] << 8 | size[2] << 16 | size_t{size[3]} << 24;
    expected += clip.substr(SoundStart(clip), declared & ~size_t{1});
  }
  ASSERT_EQ(all.size(), expected.size());
  EXPECT_EQ(all.substr(SoundStart(all)), expected.substr(SoundStart(expected)));
  // A joined WAV is a recording like any other: replaced only with --force,
  // and never one the library indexed.
  EXPECT_EQ(Run("--search library.db --modes DMR --joined all.wav").status, 2);
  EXPECT_EQ(Run("--search library.db --modes DMR --force --joined all.wav").status, 0);
  EXPECT_EQ(Slurp(dir / "all.wav"), all);
}

// --names adds the imported names as a last column; without it the
// output stays as it was, byte for byte.
TEST_F(LibraryCli, SearchWithNamesAddsTheNameColumn) {
  WriteBytes(lib / "REC0001.wav", Varied(1));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  const std::string plain = Run("--search library.db --logs -").out;
  {
    std::string error;
    const auto opened =
        LibraryDatabase::Open(db.string(), LibraryDatabase::Access::ReadWrite, error);
    ASSERT_TRUE(opened) << error;
    opened->ReplaceNames(LibraryDatabase::NameKind::Channels,
                         {{145600000, "Club, net"}, {145612500, "Relay"}});
  }
  EXPECT_EQ(Run("--search library.db --logs -").out, plain);
  const CliResult named = Run("--search library.db --names --logs -");
  EXPECT_EQ(named.status, 0) << named.err;
  std::istringstream in(named.out), was(plain);
  std::string line, before;
  int club = 0;
  while (std::getline(in, line) && std::getline(was, before)) {
    before.pop_back();  // CR
    line.pop_back();
    ASSERT_TRUE(line.starts_with(before + ",")) << line;
    const std::string name = line.substr(before.size() + 1);
    if (before.starts_with("File,")) {
      EXPECT_EQ(name, "NAME");
    } else if (before.find("145.60000,") != std::string::npos) {
      EXPECT_EQ(name, "\"Club, net\"");
      ++club;
    } else if (before.find("145.61250,") != std::string::npos) {
      EXPECT_EQ(name, "Relay");
    } else {
      EXPECT_EQ(name, "");
    }
  }
  EXPECT_GT(club, 0);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  for (const char c : line) {
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// The beacon table the indexer fills, searched: the lines are those
// --beacons writes for each recording, prefixed by its path.
TEST_F(LibraryCli, SearchBeaconsEqualsThePerFileBeaconLists) {
  WriteBytes(lib / "REC0001.wav", Varied(1, true));
  WriteBytes(lib / "REC0002.wav", Varied(2, true));
  WriteBytes(lib / "REC0003.wav", Varied(3));
  ASSERT_EQ(Run("--index library.db card").status, 0);
  std::string title;
  std::vector<std::string> lines;  // "PATH,line" without CR LF
  for (const std::string& path : Recordings()) {
    const std::string b = Run("--beacons - " + Quoted(path)).out;
    size_t at = b.find("\r\n") + 2;
    title = "File," + b.substr(0, at);
    for (size_t end; (end = b.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(path + "," + b.substr(at, end - at));
  }
  ASSERT_GE(lines.size(), 4u);
  const auto expect = [&](const std::string& args, const auto& keep) {
    std::string expected = title;
    for (const std::string& l : lines)
      if (keep(Fields(l))) expected += l + "\r\n";
    const CliResult r = Run("--search-beacons library.db " + args + " --beacons -");
    EXPECT_EQ(r.status, 0) << args << r.err;
    EXPECT_EQ(r.out, expected) << args;
    return std::count(expected.begin(), expected.end(), '\n') - 1;
  };
  EXPECT_EQ(expect("", [](const auto&) { return true; }), static_cast<long>(lines.size()));
  // File, then Country at 8, 15 Hex ID at 10.
  const std::vector<std::string> first = Fields(lines[0]);
  std::string id = first[10].substr(3, 9);
  for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_GE(expect("--id " + id,
                   [&](const auto& f) {
                     std::string hex = f[10];
                     for (char& c : hex)
                       c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                     return hex.find(id) != std::string::npos;
                   }),
            1);
  EXPECT_GE(expect("--country " + first[8], [&](const auto& f) { return f[8] == first[8]; }), 1);
  EXPECT_EQ(expect("--from \"2024/03/01 00:00:00\"",
                   [&](const auto& f) { return f[0].find("REC0002") != std::string::npos; }),
            expect("--from \"2024/03/01 00:00:00\" --to \"2024/03/31 23:59:59\"",
                   [&](const auto& f) { return f[0].find("REC0002") != std::string::npos; }));
  EXPECT_EQ(Run("--search-beacons library.db --id").status, 2);
  EXPECT_EQ(Run("--search-beacons library.db --beacons card/REC0001.wav").status, 2);
}

// A map of the beacons of the whole library: what each recording's own
// --beacons-map draws, its positions and tracks in the order heard.
TEST_F(LibraryCli, SearchBeaconsDrawsTheLibrarysMap) {
  WriteBytes(lib / "REC0001.wav", Varied(1, true));  // February
  WriteBytes(lib / "REC0002.wav", Varied(2, true));  // March
  ASSERT_EQ(Run("--index library.db card").status, 0);
  const auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
  };
  for (const char* extension : {".kml", ".gpx", ".geojson"}) {
    SCOPED_TRACE(extension);
    const std::string name = std::string("map") + extension;
    const std::string second =
        Run("--beacons-map " + (dir / name).string() + " card/REC0002.wav").status == 0
            ? Slurp(dir / name)
            : "";
    ASSERT_FALSE(second.empty());
    // One recording's messages: its own map, byte for byte.
    ASSERT_EQ(Run("--search-beacons library.db --from \"2024/03/01 00:00:00\" --force "
                  "--beacons-map " +
                  name)
                  .status,
              0);
    EXPECT_EQ(Slurp(dir / name), second);
    const std::string first =
        Run("--beacons-map " + (dir / name).string() + " --force card/REC0001.wav").status == 0
            ? Slurp(dir / name)
            : "";
    ASSERT_EQ(Run("--search-beacons library.db --force --beacons-map " + name).status, 0);
    const std::string both = Slurp(dir / name);
    const std::string mark = std::string(extension) == ".kml"   ? "<Point>"
                             : std::string(extension) == ".gpx" ? "<wpt "
                                                                : "\"Point\"";
    EXPECT_GT(count(second, mark), 0u);
    EXPECT_EQ(count(both, mark), count(first, mark) + count(second, mark));
  }
  EXPECT_EQ(Run("--search-beacons library.db --beacons-map map.txt").status, 2);
  EXPECT_EQ(Run("--search-beacons library.db").status, 2);
}

}  // namespace
}  // namespace mv::testing
