// moltravesco-scan as a user runs it: arguments, outputs, exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScanCliFixture.h"
#include "recgen/BeaconMessage.h"
#include "recgen/DemoRecording.h"
#include "recgen/RecordBytes.h"

using namespace mv;
using mv::testing::CliResult;
using mv::testing::ScanCli;
using mv::testing::Slurp;
using mv::testing::TwoReceptions;
namespace fs = std::filesystem;

TEST_F(ScanCli, BadArgumentsExitTwoWithUsage) {
  for (const char* args :
       {"", "--bogus x.wav", "--clip", "--clip 0 a.wav x.wav", "--modes FM x.wav", "a.wav b.wav",
        "--dry-run a.wav", "--rename --logs - a.wav"}) {
    const CliResult r = Scan(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

TEST_F(ScanCli, WritesNameRecordsAndLogs) {
  Write("REC0001_a.wav", TwoReceptions());
  const CliResult r = Scan("--name --records - REC0001_a.wav");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 5), "Timin");
  EXPECT_NE(r.out.find("REC0001_20190102_030406_0145000kHz.wav\n"), std::string::npos);

  const CliResult logs = Scan("--logs out.csv --freq 146 REC0001_a.wav");
  EXPECT_EQ(logs.status, 0);
  const std::string csv = Slurp(dir / "out.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
  EXPECT_NE(csv.find(",0146.00000,"), std::string::npos);
}

TEST_F(ScanCli, RefusedFileExitsOneWithTheMessage) {
  Write("bad.wav", {'R', 'I', 'F', 'F'});
  const CliResult r = Scan("--records - bad.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Invalid file.\n");
  EXPECT_EQ(r.out, "");  // a refused file writes no output, not even a title row
  EXPECT_EQ(Scan("--records - missing.wav").status, 1);
}

TEST_F(ScanCli, ClipIsTheSegmentOfTheRow) {
  Write("a.wav", TwoReceptions());
  const CliResult r = Scan("--clip 2 clip.wav a.wav");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string clip = Slurp(dir / "clip.wav");
  // Two seconds of reception: the declared data of the log's byte range.
  ASSERT_GT(clip.size(), 44u);
  EXPECT_EQ(clip.substr(0, 4), "RIFF");
  const uint32_t n = uint8_t(clip[40]) | uint8_t(clip[41]) << 8 | uint8_t(clip[42]) << 16 |
                     uint32_t(uint8_t(clip[43])) << 24;
  EXPECT_EQ(clip.size(), 44u + n + 2);
  EXPECT_EQ(n, 2u * 76800 - 2);
  EXPECT_EQ(Scan("--clip 3 c.wav a.wav").status, 1);
}

TEST_F(ScanCli, RenameGivesSuggestedNamesAndNeverReplaces) {
  Write("A_1.wav", TwoReceptions());
  Write("B_1.wav", TwoReceptions());
  Write("B_20190102_030406_0145000kHz.wav", {'x'});  // B's name is taken
  Write("C.wav", {'x'});                             // refused

  const CliResult dry = Scan("--rename --dry-run A_1.wav");
  EXPECT_EQ(dry.status, 0);
  EXPECT_EQ(dry.out, "A_1.wav -> A_20190102_030406_0145000kHz.wav\n");
  EXPECT_TRUE(fs::exists(dir / "A_1.wav"));

  const CliResult r = Scan("--rename A_1.wav B_1.wav C.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "A_1.wav -> A_20190102_030406_0145000kHz.wav\n");
  EXPECT_TRUE(fs::exists(dir / "A_20190102_030406_0145000kHz.wav"));
  EXPECT_TRUE(fs::exists(dir / "B_1.wav"));
  EXPECT_EQ(Slurp(dir / "B_20190102_030406_0145000kHz.wav"), "x");
  EXPECT_NE(r.err.find("Can not RENAME B_1.wav"), std::string::npos);
  EXPECT_NE(r.err.find("Can not RENAME C.wav"), std::string::npos);
}

// Every beacon of a demo recording: a line per beacon record with the
// record window's timing and position; messages the codes can repair give
// the fields of the valid message they were made from.
TEST_F(ScanCli, BeaconListOfTheDemoRecording) {
  struct Known {
    const char* message;
    const char* fields;     // Format to Identification
    const char* newFields;  // Beacon type to Notes
  };
  const Known known[] = {
      {"8E37465E7E7FDFFABD83B783E0F66C",
       "long,Standard location PLB (serial),227,France,1C6E8CBCFCFFBFF,,,serial 7806 C/S TA 281",
       "PLB,7806,281,,121.5 MHz,internal navigation device,,,"},
      {"8E37465E7E235176BE20B7A9452BD6",
       "long,Standard location PLB (serial),227,France,1C6E8CBCFCFFBFF,35.42222,139.41444,"
       "serial 7806 C/S TA 281",
       "PLB,7806,281,,121.5 MHz,internal navigation device,35.25000,139.50000,"},
      {"8E37465E7EA1E8D842493750EF0D36",
       "long,Standard location PLB (serial),227,France,1C6E8CBCFCFFBFF,-33.41333,-71.00000,"
       "serial 7806 C/S TA 281",
       "PLB,7806,281,,121.5 MHz,internal navigation device,-33.75000,-70.75000,"},
      {"8E37465E7E235176BE20B783E0F66C",
       "long,Standard location PLB (serial),227,France,1C6E8CBCFCFFBFF,35.25000,139.50000,"
       "serial 7806 C/S TA 281",
       "PLB,7806,281,,121.5 MHz,internal navigation device,35.25000,139.50000,"},
      {"8E38465E7E235175F5B8B7A9452BD6",
       "long,National location ELT,227,France,1C708CBCBF81FE0,,,national ID 11979",
       "ELT,,,12,121.5 MHz,internal navigation device,,,PDF-1 position out of range (latitude "
       "-120.56667 longitude -81.46667)"},
      {"8E37029E7E235171D265F7A9452BD6",
       "long,Standard location PLB (serial),227,France,1C6E053CFCFFBFF,35.42222,139.41444,"
       "serial 7806 C/S TA 10",
       "PLB,7806,10,,121.5 MHz,internal navigation device,35.25000,139.50000,"},
      {"8E37465E7E000006F5C2F72820186D",
       "long,Standard location PLB (serial),227,France,1C6E8CBCFCFFBFF,-0.16667,0.00111,"
       "serial 7806 C/S TA 281",
       "PLB,7806,281,,121.5 MHz,internal navigation device,0.00000,0.00000,"},
      {"8E37465E7EFFFFFF85D2B7FFFFF861",
       "long,Standard location PLB (serial),227,France,1C6E8CBCFCFFBFF,,,serial 7806 C/S TA 281",
       "PLB,7806,281,,121.5 MHz,internal navigation device,,,"},
  };
  DemoOptions options;
  options.Seed = 3;
  DemoStats stats;
  Write("demo.wav", BuildDemoRecording(options, &stats));
  const CliResult beacons = Scan("--beacons - demo.wav");
  const CliResult records = Scan("--records - demo.wav");
  ASSERT_EQ(beacons.status, 0) << beacons.err;

  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      out.push_back(text.substr(at, end - at));
    return out;
  };
  const std::vector<std::string> got = lines(beacons.out);
  std::vector<std::string> beaconRecords;
  for (const std::string& r : lines(records.out))
    if (r.find(",D4,") != std::string::npos) beaconRecords.push_back(r);
  ASSERT_EQ(got.size(), beaconRecords.size() + 1);
  ASSERT_EQ(static_cast<int>(beaconRecords.size()),
            stats.BeaconsValid + stats.BeaconsDamaged + stats.BeaconsUncorrectable);
  int checked = 0;
  for (size_t i = 0; i < beaconRecords.size(); ++i) {
    const std::string& line = got[i + 1];
    EXPECT_EQ(line.substr(0, 22), beaconRecords[i].substr(0, 22)) << line;  // timing, position
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 21) << line;
    // The first 13 columns as the list has always had them, then the others.
    size_t end13 = 0;
    for (int n = 0; n < 13; ++n) end13 = line.find(',', end13 + (n ? 1 : 0));
    const std::string first13 = line.substr(0, end13);
    const std::string message = line.substr(22, 30);
    const std::string codes = line.substr(53, line.find(",long,") - 53);
    if (codes.find("uncorrectable") != std::string::npos) continue;
    bool found = false;
    for (const Known& k : known) {
      if (message != k.message) continue;
      found = true;
      EXPECT_EQ(first13.substr(first13.find(",long,") + 1), k.fields) << line;
      EXPECT_EQ(line.substr(end13 + 1), k.newFields) << line;
      ++checked;
    }
    EXPECT_TRUE(found) << "repaired message is none of the valid ones: " << line;
  }
  EXPECT_EQ(checked, stats.BeaconsValid + stats.BeaconsDamaged);
}

// --beacons-map: the name's extension chooses the format; the map holds a
// placemark for each beacon record with a position, dated by the event
// before it, and a track for a beacon heard at two positions.
TEST_F(ScanCli, BeaconsMapByExtension) {
  RecordingBuilder b;
  b.SetSampleCount(4000);
  b.PlaceRecord(100, EventRecordBytes(EventFields{}));
  b.PlaceRecord(400, D4RecordBytes("8E37465E7E235176BE20B7A9452BD6"));
  b.PlaceRecord(1000, D4RecordBytes("8E37465E7EA1E8D842493750EF0D36"));
  b.PlaceRecord(1600, D4RecordBytes("8E37465E7E7FDFFABD83B783E0F66C"));  // no position
  Write("b.wav", b.Build());
  struct Row {
    const char* name;
    std::vector<std::string> parts;  // in this order
  };
  const Row rows[] = {
      {"m.kml",
       {"<kml xmlns=\"http://www.opengis.net/kml/2.2\">", "<name>1C6E8CBCFCFFBFF</name>",
        "<when>2019-01-02T03:04:05</when>", "<coordinates>139.41444,35.42222</coordinates>",
        "<coordinates>-71.00000,-33.41333</coordinates>",
        "<LineString><tessellate>1</tessellate><coordinates>139.41444,35.42222 "
        "-71.00000,-33.41333</coordinates>",
        "</kml>\n"}},
      {"M.GPX",
       {"<gpx version=\"1.1\"", "<wpt lat=\"35.42222\" lon=\"139.41444\">",
        "Identification: serial 7806 C/S TA 281\n", "<wpt lat=\"-33.41333\" lon=\"-71.00000\">",
        "<trk><name>1C6E8CBCFCFFBFF</name>", "</gpx>\n"}},
      {"m.geojson",
       {"{\"type\":\"FeatureCollection\"", "\"coordinates\":[139.41444,35.42222]",
        "\"Coarse latitude\":\"35.25000\"", "\"coordinates\":[-71.00000,-33.41333]",
        "\"type\":\"LineString\"", "]}\n"}},
  };
  for (const Row& row : rows) {
    const CliResult r = Scan(std::string("--beacons-map ") + row.name + " b.wav");
    ASSERT_EQ(r.status, 0) << row.name << ": " << r.err;
    EXPECT_EQ(r.out, "");
    const std::string map = Slurp(dir / row.name);
    size_t at = 0;
    for (const std::string& part : row.parts) {
      const size_t found = map.find(part, at);
      EXPECT_NE(found, std::string::npos) << row.name << ": " << part << "\n" << map;
      if (found != std::string::npos) at = found + part.size();
    }
    // Two placemarks and the track name it; the message without a
    // position has none.
    size_t names = 0;
    for (size_t p = map.find("1C6E8CBCFCFFBFF"); p != std::string::npos;
         p = map.find("1C6E8CBCFCFFBFF", p + 1))
      ++names;
    EXPECT_GE(names, 3u) << row.name;
    EXPECT_EQ(map.find("8E37465E7E7FDFFABD83B783E0F66C"), std::string::npos) << row.name;
  }

  // Any other name is a usage error before anything is read or written.
  for (const char* args : {"--beacons-map m.txt b.wav", "--beacons-map - b.wav",
                           "--beacons-map m.json --beacons - b.wav", "--beacons-map"}) {
    const CliResult r = Scan(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
  EXPECT_NE(Scan("--beacons-map m.txt b.wav")
                .err.find("--beacons-map needs a name ending in .kml, .gpx or .geojson: m.txt"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "m.txt"));
  EXPECT_EQ(Scan("--rename --beacons-map m.kml b.wav").status, 2);
}

// Without the windows the companion has no Qt to draw with: --timeline
// says so and is a usage error, before any file is read.
TEST_F(ScanCli, TimelineWithoutQtIsNotAvailable) {
  if (MV_SCAN_DRAWS_TIMELINE) GTEST_SKIP() << "this build draws pictures (scan_timeline_test)";
  const fs::path rec = Write("a.wav", TwoReceptions());
  const CliResult r = Scan("--timeline out.png a.wav");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--timeline is not available"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "out.png"));
}

TEST_F(ScanCli, VersionIsTheProjectVersion) {
  const CliResult r = Scan("--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("moltravesco-scan " MV_PROJECT_VERSION, 0), 0u) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(r.err, "");
}
