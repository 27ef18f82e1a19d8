#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "sys/FileReplace.h"

using namespace mv;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

class FileOpsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_fileops_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + name; }

  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
  }

  std::string dir_;
};

// A writer that stores the first half of the content, then reports a full disk.
ChunkWriter FailHalfway(size_t total) {
  return [total, written = size_t{0}](int fd, const uint8_t* data, size_t size) mutable -> ssize_t {
    if (written >= total / 2) {
      errno = ENOSPC;
      return -1;
    }
    const size_t take = std::min(size, total / 2 - written);
    const ssize_t done = write(fd, data, take);
    if (done > 0) written += size_t(done);
    return done;
  };
}

const std::string kOld = "old content\0with a zero byte, and longer than the new one"s;
const std::string kNew = "RIFF\0\0\0\0WAVE new"s;

}  // namespace

TEST_F(FileOpsTest, ReadWholeFileKeepsEveryByte) {
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31);
  Put(Path("a.wav"), big);
  const ReadFileResult r = ReadWholeFile(Path("a.wav"));
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(std::string(r.Bytes.begin(), r.Bytes.end()), big);
  EXPECT_TRUE(r.Error.empty());
}

TEST_F(FileOpsTest, ReadErrorsNameTheFileAndTheReason) {
  const ReadFileResult missing = ReadWholeFile(Path("gone.wav"));
  EXPECT_FALSE(missing.Ok);
  EXPECT_EQ(missing.Error,
            "Cannot open file \"" + Path("gone.wav") + "\": " + std::strerror(ENOENT));
  EXPECT_FALSE(ReadWholeFile("").Ok);  // no recording opened yet
  const ReadFileResult folder = ReadWholeFile(dir_);
  EXPECT_FALSE(folder.Ok);
  EXPECT_NE(folder.Error.find(std::strerror(EISDIR)), std::string::npos) << folder.Error;
}

TEST_F(FileOpsTest, WriteReplacesContentAndKeepsPermissions) {
  Put(Path("out.csv"), kOld);
  chmod(Path("out.csv").c_str(), 0604);
  const FileResult r = WriteFileAtomically(Path("out.csv"), std::string_view(kNew));
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(Get(Path("out.csv")), kNew);
  EXPECT_EQ(Mode(Path("out.csv")), 0604u);
  EXPECT_EQ(Listing(), std::set<std::string>{"out.csv"});

  ASSERT_TRUE(WriteFileAtomically(Path("out.csv"), std::string_view()).Ok);
  EXPECT_EQ(Get(Path("out.csv")), "");
}

TEST_F(FileOpsTest, NewFileGetsModeLessUmask) {
  const mode_t saved = umask(027);
  const FileResult r = WriteFileAtomically(Path("new.csv"), std::string_view(kNew));
  umask(saved);
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(Get(Path("new.csv")), kNew);
  EXPECT_EQ(Mode(Path("new.csv")), 0640u);
}

TEST_F(FileOpsTest, FailureHalfwayLeavesOldFileAndNoTemporary) {
  Put(Path("out.csv"), kOld);
  const std::string big(100000, 'x');
  const FileResult r =
      WriteFileAtomically(Path("out.csv"), std::string_view(big), FailHalfway(big.size()));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, "Cannot write file \"" + Path("out.csv") + "\": " + std::strerror(ENOSPC));
  EXPECT_EQ(Get(Path("out.csv")), kOld);
  EXPECT_EQ(Listing(), std::set<std::string>{"out.csv"});

  // Same for a file that did not exist: nothing is left at all.
  EXPECT_FALSE(
      WriteFileAtomically(Path("new.csv"), std::string_view(big), FailHalfway(big.size())).Ok);
  EXPECT_EQ(Listing(), std::set<std::string>{"out.csv"});
}

TEST_F(FileOpsTest, RealFailuresLeaveNothingBehind) {
  const FileResult noFolder = WriteFileAtomically(Path("nowhere/out.csv"), std::string_view(kNew));
  EXPECT_FALSE(noFolder.Ok);
  EXPECT_NE(noFolder.Error.find(Path("nowhere/out.csv")), std::string::npos);
  EXPECT_NE(noFolder.Error.find(std::strerror(ENOENT)), std::string::npos);

  // A folder of that name: the final rename is refused.
  fs::create_directory(Path("taken"));
  Put(Path("taken/inside"), kOld);
  const FileResult onFolder = WriteFileAtomically(Path("taken"), std::string_view(kNew));
  EXPECT_FALSE(onFolder.Ok);
  EXPECT_NE(onFolder.Error.find("\"" + Path("taken") + "\""), std::string::npos) << onFolder.Error;
  EXPECT_EQ(Get(Path("taken/inside")), kOld);
  EXPECT_EQ(Listing(), std::set<std::string>{"taken"});

  EXPECT_FALSE(WriteFileAtomically("", std::string_view(kNew)).Ok);
  EXPECT_FALSE(WriteFileAtomically(Path("x\0y"s), std::string_view(kNew)).Ok);
  EXPECT_EQ(Listing(), std::set<std::string>{"taken"});
}

TEST_F(FileOpsTest, WriteThroughSymbolicLinkKeepsTheLink) {
  Put(Path("target.csv"), kOld);
  fs::create_symlink(Path("target.csv"), Path("link.csv"));
  ASSERT_TRUE(WriteFileAtomically(Path("link.csv"), std::string_view(kNew)).Ok);
  EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
  EXPECT_EQ(Get(Path("target.csv")), kNew);
}

class RenameTest : public FileOpsTest, public testing::WithParamInterface<RenameMethod> {};

TEST_P(RenameTest, RenamesInItsFolderOnce) {
  Put(Path("rec.wav"), kOld);
  const FileResult r = RenameNoReplace(Path("rec.wav"), "2024-01-02 145.000.wav", GetParam());
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(Listing(), std::set<std::string>{"2024-01-02 145.000.wav"});
  EXPECT_EQ(Get(Path("2024-01-02 145.000.wav")), kOld);
  // The old path no longer exists: a second rename and a copy both fail.
  EXPECT_FALSE(RenameNoReplace(Path("rec.wav"), "other.wav", GetParam()).Ok);
  const FileResult copy = CopyWholeFile(Path("rec.wav"), Path("copy.wav"));
  EXPECT_FALSE(copy.Ok);
  EXPECT_NE(copy.Error.find(Path("rec.wav")), std::string::npos);
  EXPECT_EQ(Listing(), std::set<std::string>{"2024-01-02 145.000.wav"});
}

TEST_P(RenameTest, NeverReplacesAndRefusesNonNames) {
  Put(Path("rec.wav"), kOld);
  Put(Path("taken.wav"), kNew);
  const std::string refused[] = {"taken.wav", "rec.wav", "", ".", "..", "a/b", "/", "x\0y"s};
  for (const std::string& name : refused) {
    EXPECT_FALSE(RenameNoReplace(Path("rec.wav"), name, GetParam()).Ok) << name;
    EXPECT_EQ(Listing(), (std::set<std::string>{"rec.wav", "taken.wav"})) << name;
  }
  EXPECT_EQ(Get(Path("rec.wav")), kOld);
  EXPECT_EQ(Get(Path("taken.wav")), kNew);
  EXPECT_FALSE(RenameNoReplace("", "x.wav", GetParam()).Ok);  // nothing opened yet
}

INSTANTIATE_TEST_SUITE_P(BothRoads, RenameTest,
                         testing::Values(RenameMethod::Best, RenameMethod::LinkThenUnlink));

TEST_F(FileOpsTest, CopyOntoItselfAndOntoAnotherFile) {
  Put(Path("rec.wav"), kOld);
  Put(Path("dest.wav"), std::string(5000, 'z'));
  ASSERT_TRUE(CopyWholeFile(Path("rec.wav"), Path("rec.wav")).Ok);
  EXPECT_EQ(Get(Path("rec.wav")), kOld);
  ASSERT_TRUE(CopyWholeFile(Path("rec.wav"), Path("dest.wav")).Ok);
  EXPECT_EQ(Get(Path("dest.wav")), kOld);

  // A failed copy onto itself leaves the recording whole.
  EXPECT_FALSE(CopyWholeFile(Path("rec.wav"), Path("rec.wav"), FailHalfway(kOld.size())).Ok);
  EXPECT_EQ(Get(Path("rec.wav")), kOld);
  EXPECT_EQ(Listing(), (std::set<std::string>{"rec.wav", "dest.wav"}));
}

TEST_F(FileOpsTest, CopyOfMissingFileNamesItAndWritesNothing) {
  const FileResult r = CopyWholeFile(Path("gone.wav"), Path("copy.wav"));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, "Cannot open file \"" + Path("gone.wav") + "\": " + std::strerror(ENOENT));
  EXPECT_TRUE(Listing().empty());
}

// A FIFO stands for every file whose size is unknown or that is not a
// regular file: /dev/null, a pipe, a terminal.
TEST_F(FileOpsTest, PipesAreReadToTheirEndAndWrittenInPlace) {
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

TEST_F(FileOpsTest, BlockFileViewAndBlockReadsAgree) {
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
