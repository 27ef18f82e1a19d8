// What a replaced file keeps (owner, attributes, other names), what is
// refused, what a signal in the middle of a write leaves, and reading a
// recording from files that would block or never end.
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
#include <fstream>
#include <set>
#include <string>

#include "sys/FileReplace.h"
#include "sys/OutputTargets.h"
#include "sys/WritesInProgress.h"

using namespace mv;
namespace fs = std::filesystem;

namespace {

class FileOpsSafety : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_fileops_safety_XXXXXX").string();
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
  static struct stat Stat(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st;
  }

  std::string dir_;
};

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

TEST_F(FileOpsSafety, ReplacedFileKeepsOwnerAndAttributes) {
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

TEST_F(FileOpsSafety, FilesWithoutAWriteBitAreRefusedEvenForRoot) {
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

TEST_F(FileOpsSafety, HardLinkedFileIsWrittenInPlaceAndRestoredOnFailure) {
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

TEST_F(FileOpsSafety, DescriptorNamesAppendWhereTheDescriptorAppends) {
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
TEST_F(FileOpsSafety, SignalsInTheMiddleOfAWriteUndoIt) {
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

TEST_F(FileOpsSafety, RenameOnlyWhileThePathNamesTheFileRead) {
  Put(Path("rec.wav"), kOld);
  const std::optional<FileIdentity> read = IdentityOf(Path("rec.wav"));
  ASSERT_TRUE(read);
  // Another file takes the name meanwhile.
  Put(Path("new.wav"), kNew);
  ASSERT_EQ(rename(Path("new.wav").c_str(), Path("rec.wav").c_str()), 0);
  const FileResult r = RenameNoReplace(Path("rec.wav"), "named.wav", RenameMethod::Best, &*read);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, "Cannot rename file \"" + Path("rec.wav") +
                         "\": it is no longer the file that was read");
  EXPECT_EQ(Listing(), std::set<std::string>{"rec.wav"});
  const std::optional<FileIdentity> now = IdentityOf(Path("rec.wav"));
  EXPECT_TRUE(RenameNoReplace(Path("rec.wav"), "named.wav", RenameMethod::Best, &*now).Ok);
  EXPECT_EQ(Get(Path("named.wav")), kNew);
}

TEST_F(FileOpsSafety, RecordingReadsRefuseWhatWouldBlockOrNeverEnd) {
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
