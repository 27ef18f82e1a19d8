// moltravesco-scan used carelessly or against itself: outputs that are its
// inputs, recordings in the place of outputs, descriptors, protected files,
// refused and endless inputs, full disks and signals, and --rename.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ScanCliFixture.h"
#include "recgen/RecordingBuilder.h"

using namespace mv;
using mv::testing::CliResult;
using mv::testing::ScanCli;
using mv::testing::Slurp;
using mv::testing::TwoReceptions;
namespace fs = std::filesystem;

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<std::string> Leftovers(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
  return names;
}

const std::string kLogsHeader =
    "START,END,FREQ. (MHz),LEVEL,MODE,AUDIO START,AUDIO END,VARIOUS\r\n";

// A list from an earlier run, which a new list may replace.
const std::string kOldList = "START,END,FREQ. (MHz)\r\nold,list,kept\r\n";

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST_F(ScanCli, AnOutputThatIsAnInputIsRefused) {
  const std::vector<uint8_t> rec = TwoReceptions();
  Write("rec.wav", rec);
  fs::create_symlink("rec.wav", dir / "sym.wav");
  fs::create_hard_link(dir / "rec.wav", dir / "hard.wav");
  fs::create_symlink("rec.wav", dir / "sym.kml");
  fs::create_directory(dir / "sub");
  const char* lines[] = {
      "\"$SCAN\" --records rec.wav rec.wav",
      "\"$SCAN\" --logs ./rec.wav rec.wav",
      "\"$SCAN\" --clip 1 rec.wav rec.wav",
      "\"$SCAN\" --records sym.wav rec.wav",
      "\"$SCAN\" --logs hard.wav rec.wav",
      "\"$SCAN\" --logs out.csv --clip 1 sub/../rec.wav sym.wav",
      "\"$SCAN\" --logs - rec.wav >>rec.wav",
      "\"$SCAN\" --force --records hard.wav rec.wav",  // --force never allows this one
      "\"$SCAN\" --beacons rec.wav rec.wav",
      "\"$SCAN\" --timeline sym.wav rec.wav",
      "\"$SCAN\" --beacons-map sym.kml rec.wav",
      "\"$SCAN\" --force --beacons out.csv --beacons-map sym.kml rec.wav",
  };
  for (const char* line : lines) {
    const CliResult r = Run(line);
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_TRUE(Has(r.err, "is the same file as the recording")) << line << ": " << r.err;
    EXPECT_TRUE(Has(r.err, "rec.wav")) << line << ": " << r.err;
    EXPECT_EQ(Slurp(dir / "rec.wav"), std::string(rec.begin(), rec.end())) << line;
    EXPECT_FALSE(fs::exists(dir / "out.csv")) << line;  // nothing written before the refusal
  }
}

TEST_F(ScanCli, RecordingsAreReplacedOnlyWithForce) {
  // `--logs *.wav` in a folder of recordings: the first becomes the output.
  const std::vector<uint8_t> rec = TwoReceptions();
  Write("REC0001.wav", rec);
  Write("REC0002.wav", rec);
  Write("old-clip.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  Write("old-map.kml", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  const char* refused[] = {
      "--logs REC0001.wav REC0002.wav", "--records REC0001.wav --name REC0002.wav",
      "--clip 1 old-clip.wav REC0002.wav", "--beacons-map old-map.kml REC0002.wav"};
  for (const char* args : refused) {
    const CliResult r = Scan(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(Has(r.err, "is a recording; --force replaces it")) << args << ": " << r.err;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(Slurp(dir / "REC0001.wav"), std::string(rec.begin(), rec.end())) << args;
    EXPECT_EQ(Slurp(dir / "old-clip.wav").size(), 12u) << args;
  }
  EXPECT_EQ(Scan("--force --logs REC0001.wav REC0002.wav").status, 0);
  EXPECT_EQ(Slurp(dir / "REC0001.wav").substr(0, kLogsHeader.size()), kLogsHeader);
  EXPECT_EQ(Slurp(dir / "old-map.kml").size(), 12u);
  EXPECT_EQ(Scan("--clip 1 old-clip.wav --force REC0002.wav").status, 0);
  EXPECT_EQ(Scan("--force --beacons-map old-map.kml REC0002.wav").status, 0);
  EXPECT_EQ(Slurp(dir / "old-map.kml").substr(0, 5), "<?xml");
  EXPECT_GT(Slurp(dir / "old-clip.wav").size(), 44u);
}

TEST_F(ScanCli, DescriptorNamesAreWrittenInPlace) {
  Write("a.wav", TwoReceptions());
  const std::string logs = Scan("--logs - a.wav").out;
  ASSERT_EQ(logs.substr(0, kLogsHeader.size()), kLogsHeader);
  const char* lines[] = {
      "\"$SCAN\" --logs /dev/stdout a.wav >>all.csv",
      "\"$SCAN\" --logs /dev/fd/1 a.wav >>all.csv",
      "\"$SCAN\" --logs /proc/self/fd/1 a.wav >>all.csv",
      "\"$SCAN\" --logs /dev/stderr a.wav 2>>all.csv",
      "\"$SCAN\" --logs /dev/fd/7 a.wav 7>>all.csv",
  };
  for (const char* line : lines) {
    Write("all.csv", {'o', 'l', 'd', '\n'});
    const CliResult r = Run(line);
    EXPECT_EQ(r.status, 0) << line << ": " << r.err;
    EXPECT_EQ(Slurp(dir / "all.csv"), "old\n" + logs) << line;
    EXPECT_TRUE(fs::is_regular_file(dir / "all.csv")) << line;
    EXPECT_TRUE(Leftovers(dir).empty()) << line;
  }
}

TEST_F(ScanCli, ProtectedOutputsAreRefusedAndLinksKept) {
  Write("a.wav", TwoReceptions());
  Write("ro.csv", Bytes(kOldList));
  ::chmod((dir / "ro.csv").c_str(), 0444);
  const CliResult r = Scan("--logs ro.csv a.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "ro.csv")) << r.err;
  EXPECT_TRUE(Has(r.err, "Permission denied")) << r.err;
  EXPECT_EQ(Slurp(dir / "ro.csv"), kOldList);

  // Several names for one file: every name sees the new content.
  Write("out.csv", Bytes(kOldList));
  fs::create_hard_link(dir / "out.csv", dir / "twin.csv");
  struct stat before {};
  ::stat((dir / "out.csv").c_str(), &before);
  ASSERT_EQ(Scan("--logs out.csv a.wav").status, 0);
  struct stat after {};
  ::stat((dir / "out.csv").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(Slurp(dir / "twin.csv").substr(0, kLogsHeader.size()), kLogsHeader);
  EXPECT_EQ(Slurp(dir / "twin.csv"), Slurp(dir / "out.csv"));
  EXPECT_TRUE(Leftovers(dir).empty());
}

// The window asks before it replaces a file; the companion replaced any
// file that was not a recording without a word (a text of the user's by
// --labels, a list by --beacons-map). An output replaces, without --force,
// an empty file or one of its own kind.
TEST_F(ScanCli, OutputsReplaceOnlyFilesOfTheirOwnKindUnlessForced) {
  Write("a.wav", TwoReceptions());
  const std::string notes = "Dear diary,\nthe repeater was busy.\n";
  const std::string labels = "0.100000\t0.200000\tearlier labels\n";
  const std::string map =
      "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\"}]}\n";
  const struct {
    const char* option;
    const char* name;
    std::string before;
    bool replaced;
    const char* kind;
  } kCases[] = {
      {"--labels", "notes.txt", notes, false, "a label file"},
      {"--labels", "old.csv", kOldList, false, "a label file"},
      {"--labels", "labels.txt", labels, true, ""},
      {"--logs", "notes.txt", notes, false, "a CSV list"},
      {"--logs", "labels.txt", labels, false, "a CSV list"},
      {"--records", "old.csv", kOldList, true, ""},
      {"--logs", "empty.csv", "", true, ""},
      {"--beacons-map", "old.geojson", kOldList, false, "a map"},
      {"--beacons-map", "map.geojson", map, true, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.name);
    Write(c.name, Bytes(c.before));
    const CliResult r = Scan(std::string(c.option) + " " + c.name + " a.wav");
    if (c.replaced) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(Slurp(dir / c.name), c.before);
      continue;
    }
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "moltravesco-scan: " + std::string(c.name) + " is not " + c.kind +
                         "; --force replaces it\n");
    EXPECT_EQ(Slurp(dir / c.name), c.before);
    EXPECT_EQ(Scan(std::string(c.option) + " " + c.name + " --force a.wav").status, 0);
    EXPECT_NE(Slurp(dir / c.name), c.before);
  }
  // Standard output and /dev/null are no files to keep.
  EXPECT_EQ(Scan("--labels /dev/null --logs - a.wav").status, 0);
}

TEST_F(ScanCli, RefusedInputsWriteNothing) {
  Write("bad.wav", {'R', 'I', 'F', 'F'});
  Write("empty.wav", {});
  RecordingBuilder noData;
  noData.SetSampleCount(100);
  noData.Faults().OmitDataChunk = true;
  Write("nodata.wav", noData.Build());
  fs::create_directory(dir / "folder.wav");
  const char* inputs[] = {"bad.wav", "empty.wav", "nodata.wav", "missing.wav", "folder.wav"};
  for (const char* input : inputs) {
    Write("keep.csv", Bytes(kOldList));
    const CliResult r = Scan(std::string("--logs keep.csv --records - --clip 1 clip.wav ") + input);
    EXPECT_EQ(r.status, 1) << input;
    EXPECT_EQ(r.out, "") << input;
    EXPECT_EQ(Slurp(dir / "keep.csv"), kOldList) << input;
    EXPECT_FALSE(fs::exists(dir / "clip.wav")) << input;
  }

  // A scan that stops on an unreadable date still writes what it read.
  RecordingBuilder b;
  b.SetSampleCount(2000);
  EventFields good;
  b.PlaceRecord(10, EventRecordBytes(good));
  std::string bad = EventRecordBytes(good);
  bad.replace(16, 2, "13");
  b.PlaceRecord(100, bad);
  Write("date.wav", b.Build());
  const CliResult r = Scan("--records keep.csv date.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "is not a valid date and time")) << r.err;
  EXPECT_EQ(Slurp(dir / "keep.csv").substr(0, 6), "Timing");
}

TEST_F(ScanCli, EndlessInputsStopAtTheirHeader) {
  Write("a.wav", TwoReceptions());
  // Named after /dev/stdin, which has no extension.
  const std::string name = "stdin_20190102_030406_0145000kHz\n";
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;  // the sanitizer's shadow memory needs the whole address space
#else
  const std::string limit = "ulimit -v 2000000; ";  // a runaway read ends here, not the machine
#endif
  struct Case {
    std::string line, out, err;
    int status;
  };
  const Case cases[] = {
      {"\"$SCAN\" --name /dev/zero", "", "Invalid file.\n", 1},
      {"cat /dev/zero | \"$SCAN\" --name /dev/stdin", "", "Invalid file.\n", 1},
      // A recording followed by endless bytes: read up to its declared length.
      {"{ cat a.wav; cat /dev/zero; } | \"$SCAN\" --name /dev/stdin", name, "", 0},
  };
  for (const Case& c : cases) {
    const CliResult r = Run(limit + c.line);
    EXPECT_EQ(r.status, c.status) << c.line << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.line;
    EXPECT_EQ(r.err, c.err) << c.line;
  }
}

TEST_F(ScanCli, FailedWritesToStandardOutputAreReported) {
  Write("a.wav", TwoReceptions());
  const char* args[] = {
      "--name a.wav",     "--logs - a.wav",           "--records /dev/stdout a.wav",
      "--clip 1 - a.wav", "--rename --dry-run a.wav", "--help"};
  for (const char* a : args) {
    const CliResult r = Run(std::string("\"$SCAN\" ") + a + " >/dev/full");
    EXPECT_EQ(r.status, 1) << a;
    EXPECT_TRUE(Has(r.err, "No space left on device")) << a << ": " << r.err;
  }
}

TEST_F(ScanCli, FileSizeLimitIsAWriteFailure) {
  Write("a.wav", TwoReceptions());
  Write("out.csv", Bytes(kOldList));
  // The record list is some kilobytes; the limit is one block.
  const CliResult r = Run("ulimit -f 1; \"$SCAN\" --records out.csv a.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "out.csv")) << r.err;
  EXPECT_TRUE(Has(r.err, "File too large")) << r.err;
  EXPECT_EQ(Slurp(dir / "out.csv"), kOldList);
  EXPECT_TRUE(Leftovers(dir).empty());
}

TEST_F(ScanCli, OverExitsOneAfterWritingTheOutputs) {
  RecordingBuilder b;
  const std::string d6 = HuzuiRecordBytes('6', "");
  b.SetSampleCount(int64_t{20001} * 41 + 100);
  b.PlaceRecord(0, EventRecordBytes(EventFields{}));
  for (int i = 1; i < 20001; ++i) b.PlaceRecord(int64_t{i} * 41, d6);
  Write("over.wav", b.Build());
  const CliResult r = Scan("--records rec.csv --logs logs.csv over.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Over\nThe recording holds more than 20,000 records. Reading stopped at 00:00:21.354 "
            "of the audio; the rest of the file was not read. Run again with --whole to read all "
            "of it.\n");
  EXPECT_EQ(Slurp(dir / "logs.csv").substr(0, kLogsHeader.size()), kLogsHeader);
  EXPECT_GT(Slurp(dir / "rec.csv").size(), 20000u * 10);
}

TEST_F(ScanCli, DryRunTellsWhatTheRenameDoes) {
  const std::vector<uint8_t> rec = TwoReceptions();
  const std::string kName = "_20190102_030406_0145000kHz.wav";
  // Each folder is made twice, once for the dry run and once for the real one.
  auto lay = [&] {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "stderr.txt") fs::remove_all(e.path());
    Write("A_1.wav", rec);
    Write("A_2.wav", rec);  // the same name as A_1: the second one fails
    Write("B_1.wav", rec);
    Write("B" + kName, {'x'});  // B's name is taken
    Write("C.wav", {'x'});      // refused
    Write("D" + kName, rec);    // named already
    Write("E_1.wav", rec);
    Write("E_2.wav", rec);
  };
  const std::string files = "A_1.wav A_2.wav B_1.wav C.wav D" + kName + " E_1.wav E_2.wav";
  lay();
  const CliResult dry = Scan("--rename --dry-run " + files);
  lay();
  const CliResult real = Scan("--rename " + files);
  EXPECT_EQ(dry.status, real.status);
  EXPECT_EQ(dry.out, real.out);
  EXPECT_EQ(dry.err, real.err);
  EXPECT_EQ(real.status, 1);
  EXPECT_EQ(real.out, "A_1.wav -> A" + kName + "\nD" + kName + ": already named\nE_1.wav -> E" +
                          kName + "\n");
  EXPECT_TRUE(Has(real.err, "Can not RENAME A_2.wav")) << real.err;
  EXPECT_TRUE(Has(real.err, "Can not RENAME B_1.wav")) << real.err;
  EXPECT_TRUE(Has(real.err, "Can not RENAME C.wav")) << real.err;
  EXPECT_TRUE(Has(real.err, "Can not RENAME E_2.wav")) << real.err;
  EXPECT_FALSE(Has(real.err, "Can not RENAME D")) << real.err;

  // Run twice over recordings only: the second run finds them named.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "stderr.txt") fs::remove_all(e.path());
  Write("F_1.wav", rec);
  Write("G_1.wav", rec);
  EXPECT_EQ(Scan("--rename F_1.wav G_1.wav").status, 0);
  const CliResult again = Scan("--rename F" + kName + " G" + kName);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "F" + kName + ": already named\nG" + kName + ": already named\n");
}

TEST_F(ScanCli, OptionValuesDoubleDashAndOddTargets) {
  Write("a.wav", TwoReceptions());
  const char* missingValue[] = {"--records --name a.wav", "--logs --records x.csv a.wav",
                                "--clip 1 --name a.wav", "--clip 1 -x a.wav"};
  for (const char* args : missingValue) {
    const CliResult r = Scan(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(Has(r.err, "needs")) << args << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir / "--name")) << args;
  }
  // After "--" every argument is a recording, even one that looks like an option.
  Write("-odd.wav", TwoReceptions());
  const CliResult odd = Scan("--name -- -odd.wav");
  EXPECT_EQ(odd.status, 0) << odd.err;
  EXPECT_EQ(odd.out, "-odd_20190102_030406_0145000kHz.wav\n");
  EXPECT_EQ(Scan("--name -- --records").status, 1);  // a file that does not exist

  // A dangling link gets its target made, as a shell redirect would.
  fs::create_symlink("made.csv", dir / "link.csv");
  EXPECT_EQ(Scan("--logs link.csv a.wav").status, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(Slurp(dir / "made.csv").substr(0, kLogsHeader.size()), kLogsHeader);

  // A link loop and a socket are refused, and stay as they are.
  fs::create_symlink("loop.csv", dir / "loop.csv");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (dir / "sock.csv").string();
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  sockPath.copy(addr.sun_path, sockPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  struct Odd {
    const char* name;
    const char* why;
  };
  for (const Odd& o : {Odd{"loop.csv", "Too many levels of symbolic links"},
                       Odd{"sock.csv", "No such device or address"}}) {
    const CliResult r = Scan(std::string("--logs ") + o.name + " a.wav");
    EXPECT_EQ(r.status, 1) << o.name;
    EXPECT_TRUE(Has(r.err, o.name) && Has(r.err, o.why)) << r.err;
  }
  ::close(sock);
  EXPECT_TRUE(fs::is_symlink(dir / "loop.csv"));
  EXPECT_TRUE(fs::is_socket(dir / "sock.csv"));
  EXPECT_TRUE(Leftovers(dir).empty());
}
