// What a replaced file keeps (owner, attributes, other names), what is
// refused, and what a signal in the middle of a write leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "FileFixture.h"
#include "sys/FileReplace.h"
#include "sys/OutputTargets.h"
#include "sys/WritesInProgress.h"

using namespace mv;
namespace fs = std::filesystem;

namespace {

class FileReplaceSafety : public FileTest {};

const std::string kOld = "old content, longer than the new one";
const std::string kNew = "new";

// Writes the first byte, then lets `onHalf` act (raise a signal, fail).
ChunkWriter AfterOneByte(std::function<ssize_t()> onHalf) {
  return [onHalf, first = true](int fd, const uint8_t* data, size_t) mutable -> ssize_t {
    if (!first) return onHalf();
    first = false;
    return write(fd, data, 1);
  };
}

}  // namespace

TEST_F(FileReplaceSafety, ReplacedFileKeepsOwnerAndAttributes) {
  Put(Path("out.csv"), kOld);
  chmod(Path("out.csv").c_str(), 0600);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(Path("out.csv").c_str(), 1234, 5678), 0);
  }
  const bool attributes = setxattr(Path("out.csv").c_str(), "user.origin", "rx", 2, 0) == 0;
  ASSERT_TRUE(WriteFileAtomically(Path("out.csv"), std::string_view(kNew)).Ok);
  EXPECT_EQ(Get(Path("out.csv")), kNew);
  const struct stat st = Stat(Path("out.csv"));
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
  }
  if (attributes) {
    char value[8] = {};
    EXPECT_EQ(getxattr(Path("out.csv").c_str(), "user.origin", value, sizeof value), 2);
    EXPECT_EQ(std::string(value), "rx");
  }
  EXPECT_EQ(Listing(), std::set<std::string>{"out.csv"});
}

TEST_F(FileReplaceSafety, FilesWithoutAWriteBitAreRefusedEvenForRoot) {
  for (const mode_t mode : {0444u, 0400u, 0000u}) {
    Put(Path("ro.csv"), kOld);
    chmod(Path("ro.csv").c_str(), mode);
    const FileResult r = WriteFileAtomically(Path("ro.csv"), std::string_view(kNew));
    EXPECT_FALSE(r.Ok) << mode;
    EXPECT_EQ(r.Error, "Cannot write file \"" + Path("ro.csv") + "\": " + std::strerror(EACCES));
    chmod(Path("ro.csv").c_str(), 0600);
    EXPECT_EQ(Get(Path("ro.csv")), kOld) << mode;
    EXPECT_EQ(Listing(), std::set<std::string>{"ro.csv"}) << mode;
  }
}

TEST_F(FileReplaceSafety, HardLinkedFileIsWrittenInPlaceAndRestoredOnFailure) {
  Put(Path("out.csv"), kOld);
  ASSERT_EQ(link(Path("out.csv").c_str(), Path("twin.csv").c_str()), 0);
  const ino_t inode = Stat(Path("out.csv")).st_ino;

  const FileResult failed =
      WriteFileAtomically(Path("out.csv"), std::string_view(kNew), AfterOneByte([] {
                            errno = ENOSPC;
                            return ssize_t{-1};
                          }));
  EXPECT_FALSE(failed.Ok);
  EXPECT_EQ(failed.Error,
            "Cannot write file \"" + Path("out.csv") + "\": " + std::strerror(ENOSPC));
  EXPECT_EQ(Get(Path("twin.csv")), kOld);

  ASSERT_TRUE(WriteFileAtomically(Path("out.csv"), std::string_view(kNew)).Ok);
  EXPECT_EQ(Get(Path("twin.csv")), kNew);
  EXPECT_EQ(Stat(Path("out.csv")).st_ino, inode);
  EXPECT_EQ(Listing(), (std::set<std::string>{"out.csv", "twin.csv"}));
}

TEST_F(FileReplaceSafety, DescriptorNamesAppendWhereTheDescriptorAppends) {
  Put(Path("all.csv"), kOld);
  const int fd = open(Path("all.csv").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  for (const std::string name : {"/dev/fd/", "/proc/self/fd/"}) {
    const FileResult r = WriteFileAtomically(name + std::to_string(fd), std::string_view(kNew));
    EXPECT_TRUE(r.Ok) << name << r.Error;
  }
  close(fd);
  EXPECT_EQ(Get(Path("all.csv")), kOld + kNew + kNew);
  EXPECT_EQ(DescriptorOfName("/dev/stdout"), 1);
  EXPECT_EQ(DescriptorOfName("/dev/fd/x"), std::nullopt);
  EXPECT_EQ(DescriptorOfName("/dev/fdx/1"), std::nullopt);
}

// A signal in the middle of a write: the program ends with that signal,
// no temporary file stays, and a file written in place has its old content.
TEST_F(FileReplaceSafety, SignalsInTheMiddleOfAWriteUndoIt) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (const bool linked : {false, true}) {
      fs::remove_all(dir_);
      fs::create_directory(dir_);
      Put(Path("out.csv"), kOld);
      if (linked) {
        ASSERT_EQ(link(Path("out.csv").c_str(), Path("twin.csv").c_str()), 0);
      }
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        WritesInProgress::InstallSignalHandlers();
        WriteFileAtomically(Path("out.csv"), std::string(100000, 'x'), AfterOneByte([sig] {
                              raise(sig);
                              return ssize_t{-1};
                            }));
        _exit(0);  // not reached: the signal ends the child
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " " << linked;
      EXPECT_EQ(Get(Path("out.csv")), kOld) << sig << " " << linked;
      const std::set<std::string> names =
          linked ? std::set<std::string>{"out.csv", "twin.csv"} : std::set<std::string>{"out.csv"};
      EXPECT_EQ(Listing(), names) << sig << " " << linked;
    }
  }
}
