// Reading a file whole, a recording up to its declared length, and a file
// mapped for block reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "FileFixture.h"
#include "sys/FileRead.h"
#include "sys/FileReplace.h"

using namespace mv;
using namespace std::string_literals;

namespace {

class FileReadTest : public FileTest {};

const std::string kNew = "RIFF\0\0\0\0WAVE new"s;

}  // namespace

TEST_F(FileReadTest, ReadWholeFileKeepsEveryByte) {
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31);
  Put(Path("a.wav"), big);
  const ReadFileResult r = ReadWholeFile(Path("a.wav"));
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(std::string(r.Bytes.begin(), r.Bytes.end()), big);
  EXPECT_TRUE(r.Error.empty());
}

TEST_F(FileReadTest, ReadErrorsNameTheFileAndTheReason) {
  const ReadFileResult missing = ReadWholeFile(Path("gone.wav"));
  EXPECT_FALSE(missing.Ok);
  EXPECT_EQ(missing.Error,
            "Cannot open file \"" + Path("gone.wav") + "\": " + std::strerror(ENOENT));
  EXPECT_FALSE(ReadWholeFile("").Ok);  // no recording opened yet
  const ReadFileResult folder = ReadWholeFile(dir_);
  EXPECT_FALSE(folder.Ok);
  EXPECT_NE(folder.Error.find(std::strerror(EISDIR)), std::string::npos) << folder.Error;
}

// A FIFO stands for every file whose size is unknown or that is not a
// regular file: /dev/null, a pipe, a terminal.
TEST_F(FileReadTest, PipesAreReadToTheirEndAndWrittenInPlace) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  std::string big(200000, '\0');  // more than the first read buffer takes
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  std::thread writer([&] { Put(Path("pipe"), big); });
  const ReadFileResult r = ReadWholeFile(Path("pipe"));
  writer.join();
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(std::string(r.Bytes.begin(), r.Bytes.end()), big);

  // Written to, not replaced by a regular file: run as root on /dev/null,
  // a replacement would take the device away from every other program.
  const int reader = open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const FileResult w = WriteFileAtomically(Path("pipe"), std::string_view(kNew));
  std::string got(100, '\0');
  const ssize_t n = read(reader, got.data(), got.size());
  close(reader);
  ASSERT_TRUE(w.Ok) << w.Error;
  EXPECT_EQ(got.substr(0, size_t(std::max<ssize_t>(n, 0))), kNew);
  struct stat st {};
  ASSERT_EQ(lstat(Path("pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Listing(), (std::set<std::string>{"pipe"}));
}

TEST_F(FileReadTest, BlockFileViewAndBlockReadsAgree) {
  std::string content(300001, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 13 + i / 251);
  Put(Path("a.wav"), content);
  BlockFileResult f = OpenForBlocks(Path("a.wav"));
  ASSERT_TRUE(f.Ok) << f.Error;
  ASSERT_GE(f.Fd, 0);
  EXPECT_EQ(std::string(f.View.begin(), f.View.end()), content);
  std::string block(1000, 'x');
  EXPECT_EQ(ReadFileAt(f.Fd, 299500, reinterpret_cast<uint8_t*>(block.data()), block.size()), 501);
  EXPECT_EQ(block.substr(0, 501), content.substr(299500));
  EXPECT_EQ(ReadFileAt(f.Fd, 300001, reinterpret_cast<uint8_t*>(block.data()), block.size()), 0);

  // Nothing to map: read whole instead, with the same errors as a whole read.
  Put(Path("empty.wav"), "");
  BlockFileResult e = OpenForBlocks(Path("empty.wav"));
  EXPECT_TRUE(e.Ok);
  EXPECT_TRUE(e.View.empty());
  EXPECT_EQ(e.Fd, -1);
  EXPECT_EQ(OpenForBlocks(Path("gone.wav")).Error, ReadWholeFile(Path("gone.wav")).Error);
  EXPECT_EQ(OpenForBlocks(dir_).Error, ReadWholeFile(dir_).Error);
}

TEST_F(FileReadTest, RecordingReadsRefuseWhatWouldBlockOrNeverEnd) {
  ASSERT_EQ(mkfifo(Path("pipe.wav").c_str(), 0600), 0);
  // No writer: an ordinary open would wait for one forever.
  const ReadFileResult fifo = ReadRecordingFile(Path("pipe.wav"));
  EXPECT_FALSE(fifo.Ok);
  EXPECT_EQ(fifo.Error, "Cannot open file \"" + Path("pipe.wav") + "\": not a regular file");
  EXPECT_FALSE(ReadRecordingFile("/dev/zero").Ok);

  struct Case {
    std::string content;
    size_t read;
  };
  const std::string riff100 = std::string("RIFF\x64\0\0\0WAVE", 12);
  const Case cases[] = {
      {"not a recording, and long" + std::string(100000, 'x'), 12},
      {"RIFF", 4},
      {riff100 + std::string(200, 'd'), 212},  // a regular file is read to its size
      {riff100 + std::string(50, 'd'), 62},
  };
  for (const Case& c : cases) {
    Put(Path("a.wav"), c.content);
    const ReadFileResult r = ReadRecordingFile(Path("a.wav"));
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(std::string(r.Bytes.begin(), r.Bytes.end()), c.content.substr(0, c.read));
  }
  // A stream stops at the declared length.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string stream = riff100 + std::string(1000, 'd');
  ASSERT_EQ(write(fds[1], stream.data(), stream.size()), ssize_t(stream.size()));
  const ReadFileResult piped = ReadRecordingStream(fds[0], "pipe");
  close(fds[1]);
  ASSERT_TRUE(piped.Ok);
  EXPECT_EQ(piped.Bytes.size(), 108u);
  const uint8_t declared4g[12] = {'R', 'I', 'F', 'F', 0xff, 0xff, 0xff, 0xff, 'W', 'A', 'V', 'E'};
  EXPECT_EQ(RecordingReadLimit(declared4g, 12, uint64_t{1} << 40), kRecordingMaxBytes);
}
