// The recording reader in its modes: the view it leaves (the header and
// clips, or the whole file byte for byte), which files it refuses without
// waiting, and a file changed while it is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "recording/Container.h"
#include "sys/FileRead.h"
#include "sys/RecordingInput.h"

using namespace mv;
namespace fs = std::filesystem;

namespace {

using Keep = RecordingInput::Keep;
using Accept = RecordingInput::Accept;

void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

std::string Chunk(const char* id, const std::string& body) {
  std::string c(id, 4);
  PutU32(c, uint32_t(body.size()));
  return c + body;
}

// A recording: "fmt ", a "LIST" chunk of `listBytes` before "data" (more
// than the first 64 KiB the reader takes makes it read its header twice),
// `dataBytes` of samples, and a chunk after them that no scan reads.
std::string Recording(size_t listBytes, size_t dataBytes) {
  std::string fmt(16, '\0');
  fmt[0] = 1;  // PCM
  fmt[2] = 1;  // one channel
  std::string list(listBytes, '\0'), data(dataBytes, '\0'), tail(1001, 't');
  for (size_t i = 0; i < list.size(); ++i) list[i] = char('a' + i % 26);
  for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7 + i / 509);
  const std::string body =
      "WAVE" + Chunk("fmt ", fmt) + Chunk("LIST", list) + Chunk("data", data) + Chunk("junk", tail);
  std::string file = "RIFF";
  PutU32(file, uint32_t(body.size()));
  return file + body;
}

class RecordingInputTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("mv_recording_input_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Bytes(const ByteBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }

  fs::path dir_;
};

// Reads [from, to) block by block as the session's scan does; false when
// a block came short.
bool Scan(RecordingInput& input, int64_t from, int64_t to, const ByteBuffer* view = nullptr) {
  constexpr int64_t kBlock = int64_t{256} << 10;
  for (int64_t at = from; at < to;) {
    const uint8_t* data = nullptr;
    const size_t want = size_t(std::min(kBlock, to - at));
    const size_t got = input.Read(at, want, data);
    if (got != want) return false;
    // Kept: the block is read straight into the view.
    if (view && data != view->data() + at) return false;
    at += int64_t(got);
  }
  return true;
}

}  // namespace

// Kept whole, the view is the file byte for byte, as ReadRecordingFile
// gives it, however far the scan went: whatever it did not read, Complete
// reads.
TEST_F(RecordingInputTest, EverythingKeptIsTheWholeFile) {
  const std::string riff100 = std::string("RIFF\x64\0\0\0WAVE", 12);
  const struct {
    const char* name;
    std::string content;
    double scanned;  // the share of the samples the scan reads
  } cases[] = {
      {"scanned to the end", Recording(100, 1000000), 1.0},
      {"scan stopped early", Recording(100, 1000000), 0.3},
      {"not scanned", Recording(100, 1000000), 0.0},
      {"header of 200 KiB", Recording(200000, 300000), 1.0},
      {"no recording", "not a recording, and long" + std::string(100000, 'x'), 0.0},
      {"four bytes", "RIFF", 0.0},
      {"declared shorter", riff100 + std::string(200, 'd'), 0.0},
      {"empty", "", 0.0},
  };
  for (const auto& c : cases) {
    Put(Path("a.wav"), c.content);
    RecordingInput input(ContainerHeaderComplete);
    ASSERT_TRUE(input.Open(Path("a.wav"), {Keep::Everything, Accept::RegularFilesOnly}))
        << c.name << ": " << input.Error();
    const ByteBuffer view = input.TakeView();
    const ContainerInfo container = WalkContainer(view.data(), view.size());
    if (container.status == ContainerInfo::Status::Ok) {
      const int64_t end = container.DataStart +
                          int64_t(double(container.DataEnd - container.DataStart) * c.scanned);
      ASSERT_NE(input.Blocks(), nullptr) << c.name;
      EXPECT_TRUE(Scan(input, container.DataStart, end & ~int64_t{1}, &view)) << c.name;
    }
    EXPECT_TRUE(input.Complete()) << c.name << ": " << input.Error();
    EXPECT_TRUE(input.Unchanged()) << c.name;
    const ReadFileResult whole = ReadRecordingFile(Path("a.wav"));
    ASSERT_TRUE(whole.Ok) << c.name;
    EXPECT_EQ(Bytes(view), Bytes(whole.Bytes)) << c.name;
    EXPECT_EQ(Bytes(view), c.content.substr(0, view.size())) << c.name;
  }
}

// Without keeping, the view holds the header (every chunk before "data",
// however long) and whatever Fill asked for, and the blocks still give
// every sample.
TEST_F(RecordingInputTest, HeaderAndClipsKeepTheHeaderAndTheClip) {
  for (const size_t listBytes : {size_t{100}, size_t{200000}}) {
    const std::string file = Recording(listBytes, 1000000);
    Put(Path("a.wav"), file);
    RecordingInput input(ContainerHeaderComplete);
    ASSERT_TRUE(input.Open(Path("a.wav"))) << input.Error();
    const ByteBuffer view = input.TakeView();
    ASSERT_EQ(view.size(), file.size());
    const ContainerInfo container = WalkContainer(view.data(), view.size());
    ASSERT_EQ(container.status, ContainerInfo::Status::Ok) << listBytes;
    EXPECT_EQ(Bytes(view).substr(0, size_t(container.DataStart)),
              file.substr(0, size_t(container.DataStart)));
    const int64_t from = container.DataStart + 500000, to = from + 3000;
    ASSERT_TRUE(input.Fill(from, to));
    EXPECT_EQ(Bytes(view).substr(size_t(from), 3000), file.substr(size_t(from), 3000));
    const uint8_t* data = nullptr;
    ASSERT_EQ(input.Read(container.DataStart + 1000, 4000, data), 4000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 4000),
              file.substr(size_t(container.DataStart) + 1000, 4000));
    EXPECT_TRUE(input.Unchanged());
  }
}

// A file cut or rewritten after it was opened is told apart in either
// mode, wherever the reader meets the change.
TEST_F(RecordingInputTest, FileChangedWhileReadIsReported) {
  const std::string file = Recording(100, 1000000);
  const struct {
    const char* name;
    Keep keep;
    bool scan;  // the scan meets the cut, else Complete or Unchanged does
    size_t cutTo;
  } cases[] = {
      {"cut, scan, header and clips", Keep::HeaderAndClips, true, 300000},
      {"cut, scan, everything", Keep::Everything, true, 300000},
      {"cut, complete", Keep::Everything, false, 300000},
      {"cut, unchanged?", Keep::HeaderAndClips, false, 300000},
      {"grown, unchanged?", Keep::HeaderAndClips, false, 1100000},
  };
  for (const auto& c : cases) {
    Put(Path("a.wav"), file);
    RecordingInput input(ContainerHeaderComplete);
    ASSERT_TRUE(input.Open(Path("a.wav"), {c.keep, Accept::RegularFilesOnly})) << c.name;
    const ByteBuffer view = input.TakeView();
    fs::resize_file(Path("a.wav"), c.cutTo);
    const ContainerInfo container = WalkContainer(view.data(), view.size());
    bool read = true;
    if (c.scan) read = Scan(input, container.DataStart, container.DataEnd);
    if (read && c.keep == Keep::Everything) read = input.Complete();
    if (read) read = input.Unchanged();
    EXPECT_FALSE(read) << c.name;
    EXPECT_EQ(input.Error(),
              "Cannot read file \"" + Path("a.wav") + "\": the file changed while it was read")
        << c.name;
    EXPECT_FALSE(input.Unchanged()) << c.name;
  }
}

// A scan in two halves reads the second through a reader of its own, on
// another thread: the cut it meets is the input's error once it is gone.
// Kept whole, the blocks go into the view, which one reader fills.
TEST_F(RecordingInputTest, TheSecondReaderTellsTheInputOfACut) {
  const std::string file = Recording(100, 1000000);
  Put(Path("a.wav"), file);
  RecordingInput input(ContainerHeaderComplete);
  ASSERT_TRUE(input.Open(Path("a.wav"), {Keep::HeaderAndClips, Accept::RegularFilesOnly}));
  fs::resize_file(Path("a.wav"), 600000);
  {
    std::unique_ptr<SampleBlocks> second = input.SecondReader();
    ASSERT_NE(second, nullptr);
    const uint8_t* data = nullptr;
    ASSERT_EQ(second->Read(400000, 65536, data), 65536u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 65536), file.substr(400000, 65536));
    EXPECT_EQ(second->Read(580000, 65536, data), 0u);
    EXPECT_EQ(input.Error(), "");
  }
  EXPECT_EQ(input.Error(),
            "Cannot read file \"" + Path("a.wav") + "\": the file changed while it was read");

  RecordingInput whole(ContainerHeaderComplete);
  ASSERT_TRUE(whole.Open(Path("a.wav"), {Keep::Everything, Accept::RegularFilesOnly}));
  EXPECT_EQ(whole.SecondReader(), nullptr);
}

TEST_F(RecordingInputTest, ErrorsAreThoseOfTheWholeRead) {
  const std::vector<std::string> paths = {Path("gone.wav"), dir_.string(),
                                          Path("x") + std::string(1, '\0') + "y"};
  for (const std::string& path : paths) {
    for (const Accept accept : {Accept::AnyFile, Accept::RegularFilesOnly}) {
      RecordingInput input(ContainerHeaderComplete);
      EXPECT_FALSE(input.Open(path, {Keep::Everything, accept})) << path;
      EXPECT_EQ(input.Error(), ReadRecordingFile(path).Error) << path;
    }
  }
}

#ifndef _WIN32
// What is not a regular file: refused at once when asked (a FIFO that no
// one writes to must not hold the window or the library up), else read
// whole up to the header's length, as the companion always read it.
TEST_F(RecordingInputTest, WhatIsNotARegularFileIsRefusedWithoutWaitingOrReadWhole) {
  ASSERT_EQ(mkfifo(Path("pipe.wav").c_str(), 0600), 0);
  const std::string stream = std::string("RIFF\x64\0\0\0WAVE", 12) + std::string(1000, 'd');
  const struct {
    std::string path;
    Accept accept;
    bool writer;  // someone writes `stream` into the FIFO
    std::string read;
  } cases[] = {
      {Path("pipe.wav"), Accept::RegularFilesOnly, false, ""},
      {"/dev/zero", Accept::RegularFilesOnly, false, ""},
      {"/dev/zero", Accept::AnyFile, false, std::string(12, '\0')},
      {Path("pipe.wav"), Accept::AnyFile, true, stream.substr(0, 108)},
  };
  for (const auto& c : cases) {
    for (const Keep keep : {Keep::HeaderAndClips, Keep::Everything}) {
      std::thread writer;
      if (c.writer) writer = std::thread([&] { Put(c.path, stream); });
      RecordingInput input(ContainerHeaderComplete);
      const bool opened = input.Open(c.path, {keep, c.accept});
      if (writer.joinable()) writer.join();
      if (c.accept == Accept::RegularFilesOnly) {
        EXPECT_FALSE(opened) << c.path;
        EXPECT_EQ(input.Error(), "Cannot open file \"" + c.path + "\": not a regular file");
        EXPECT_EQ(input.Error(), ReadRecordingFile(c.path).Error);
        continue;
      }
      ASSERT_TRUE(opened) << c.path << ": " << input.Error();
      EXPECT_EQ(input.Blocks(), nullptr) << c.path;
      EXPECT_EQ(Bytes(input.TakeView()), c.read) << c.path;
      EXPECT_TRUE(input.Complete()) << c.path;
      EXPECT_TRUE(input.Unchanged()) << c.path;
    }
  }
}
#endif
