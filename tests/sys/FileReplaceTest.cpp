#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <span>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "FileFixture.h"
#include "sys/FileReplace.h"

using namespace mv;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

class FileReplaceTest : public FileTest {};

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

TEST_F(FileReplaceTest, WriteReplacesContentAndKeepsPermissions) {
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

TEST_F(FileReplaceTest, NewFileGetsModeLessUmask) {
  const mode_t saved = umask(027);
  const FileResult r = WriteFileAtomically(Path("new.csv"), std::string_view(kNew));
  umask(saved);
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(Get(Path("new.csv")), kNew);
  EXPECT_EQ(Mode(Path("new.csv")), 0640u);
}

TEST_F(FileReplaceTest, FailureHalfwayLeavesOldFileAndNoTemporary) {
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

// Content made while it is written: each piece is on the disk before the
// next is made, and a source that gives up leaves every kind of target as
// it was (a new name, a file replaced by rename, a file written in place
// because of its other names).
TEST_F(FileReplaceTest, StreamedContentGoesOutPieceByPieceAndAGiveUpKeepsTheOld) {
  struct Case {
    const char* what;
    bool exists, twin;
  };
  const Case kCases[] = {{"new file", false, false},
                         {"replaced file", true, false},
                         {"file with another name", true, true}};
  for (const Case& c : kCases) {
    for (const bool giveUp : {false, true}) {
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      if (c.exists) Put(Path("out.csv"), kOld);
      if (c.twin) fs::create_hard_link(Path("out.csv"), Path("twin.csv"));
      const std::set<std::string> before = Listing();
      bool firstOnDisk = false;
      const FileResult r = WriteFileStreamed(Path("out.csv"), [&](const ChunkSink& put) {
        const std::string first = "first piece,";
        EXPECT_TRUE(put(std::span(reinterpret_cast<const uint8_t*>(first.data()), first.size())));
        for (const std::string& name : Listing()) firstOnDisk |= Get(Path(name)).starts_with(first);
        if (giveUp) return false;
        const std::string second = "second";
        return put(std::span(reinterpret_cast<const uint8_t*>(second.data()), second.size()));
      });
      EXPECT_TRUE(firstOnDisk) << c.what;
      std::set<std::string> expected = before;  // and no hidden file left
      if (!giveUp) expected.insert("out.csv");
      EXPECT_EQ(Listing(), expected) << c.what;
      if (giveUp) {
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_EQ(r.Error, "") << c.what;  // the source tells its own reason
        EXPECT_EQ(fs::exists(Path("out.csv")), c.exists) << c.what;
        if (c.exists) {
          EXPECT_EQ(Get(Path("out.csv")), kOld) << c.what;
        }
      } else {
        EXPECT_TRUE(r.Ok) << c.what << r.Error;
        EXPECT_EQ(Get(Path("out.csv")), "first piece,second") << c.what;
      }
      if (c.twin) {
        EXPECT_EQ(Get(Path("twin.csv")), Get(Path("out.csv"))) << c.what;
      }
    }
  }

  // A failed write tells the source to stop; its error is the write's.
  const std::string piece(1000, 'x');
  int pieces = 0;
  const FileResult r = WriteFileStreamed(
      Path("out.csv"),
      [&](const ChunkSink& put) {
        while (put(std::span(reinterpret_cast<const uint8_t*>(piece.data()), piece.size())))
          ++pieces;
        return true;
      },
      FailHalfway(10000));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, "Cannot write file \"" + Path("out.csv") + "\": " + std::strerror(ENOSPC));
  EXPECT_EQ(pieces, 5);
}

TEST_F(FileReplaceTest, RealFailuresLeaveNothingBehind) {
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

TEST_F(FileReplaceTest, WriteThroughSymbolicLinkKeepsTheLink) {
  Put(Path("target.csv"), kOld);
  fs::create_symlink(Path("target.csv"), Path("link.csv"));
  ASSERT_TRUE(WriteFileAtomically(Path("link.csv"), std::string_view(kNew)).Ok);
  EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
  EXPECT_EQ(Get(Path("target.csv")), kNew);
}

TEST_F(FileReplaceTest, CopyOntoItselfAndOntoAnotherFile) {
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

TEST_F(FileReplaceTest, CopyOfMissingFileNamesItAndWritesNothing) {
  const FileResult r = CopyWholeFile(Path("gone.wav"), Path("copy.wav"));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, "Cannot open file \"" + Path("gone.wav") + "\": " + std::strerror(ENOENT));
  EXPECT_TRUE(Listing().empty());
}
