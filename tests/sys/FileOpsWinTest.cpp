// The file operations on Windows: names beyond ASCII, the rename that never
// replaces, and the write that leaves the old file whole when it fails.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "sys/FileRead.h"
#include "sys/FileRename.h"
#include "sys/FileReplace.h"
#include "sys/WideText.h"

using namespace mv;
namespace fs = std::filesystem;

namespace {

// "é日本" in UTF-8, the program's own text for names.
const std::string kWide = "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC";

class FileOpsWinTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("mv_fileops_" + std::to_string(GetCurrentProcessId()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The UTF-8 path of `name` in the folder, '\' parting the folders.
  std::string Path(const std::string& name) const {
    return Utf8FromWide((dir_ / fs::path(WideFromUtf8(name))).wstring());
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(fs::path(WideFromUtf8(path)), std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(fs::path(WideFromUtf8(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.insert(Utf8FromWide(e.path().filename().wstring()));
    return names;
  }

  fs::path dir_;
};

// A writer that stores the first half of the content, then reports a full disk.
ChunkWriter FailHalfway(size_t total) {
  return [total, written = size_t{0}](int fd, const uint8_t* data, size_t size) mutable -> ssize_t {
    if (written >= total / 2) {
      errno = ENOSPC;
      return -1;
    }
    const size_t n = std::min(size, total / 2 - written);
    const int done = _write(fd, data, unsigned(n));
    if (done > 0) written += size_t(done);
    return done;
  };
}

}  // namespace

TEST_F(FileOpsWinTest, NonAsciiNamesAreWrittenReadAndCopied) {
  const std::string path = Path(kWide + ".wav");
  const std::string bytes = std::string("RIFF\0\x01\xFF", 7) + std::string(100000, 'x');
  ASSERT_TRUE(WriteFileAtomically(path, bytes).Ok);
  EXPECT_EQ(Listing(), std::set<std::string>{kWide + ".wav"});

  const ReadFileResult whole = ReadWholeFile(path);
  ASSERT_TRUE(whole.Ok) << whole.Error;
  EXPECT_EQ(std::string(whole.Bytes.begin(), whole.Bytes.end()), bytes);

  BlockFileResult blocks = OpenForBlocks(path);
  ASSERT_TRUE(blocks.Ok) << blocks.Error;
  ASSERT_GE(blocks.Fd, 0);
  EXPECT_EQ(std::string(blocks.View.begin(), blocks.View.end()), bytes);
  uint8_t piece[10];
  EXPECT_EQ(ReadFileAt(blocks.Fd, 3, piece, 4), 4);
  EXPECT_EQ(std::string(piece, piece + 4), bytes.substr(3, 4));
  EXPECT_EQ(ReadFileAt(blocks.Fd, int64_t(bytes.size()) - 2, piece, 10), 2);  // to the end
  blocks.View.clear();

  ASSERT_TRUE(CopyWholeFile(path, Path(kWide + "-copy.wav")).Ok);
  EXPECT_EQ(Get(Path(kWide + "-copy.wav")), bytes);
}

TEST_F(FileOpsWinTest, ErrorsNameTheFileInUtf8) {
  const std::string missing = Path(kWide + "-missing.wav");
  const ReadFileResult r = ReadWholeFile(missing);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error.rfind("Cannot open file \"" + missing + "\": ", 0), 0u) << r.Error;
  EXPECT_FALSE(OpenForBlocks(missing).Ok);
  const FileResult c = CopyWholeFile(missing, Path("out.wav"));
  EXPECT_FALSE(c.Ok);
  EXPECT_TRUE(Listing().empty());
}

TEST_F(FileOpsWinTest, FailureHalfwayLeavesOldFileAndNoTemporary) {
  const std::string path = Path(kWide + ".csv");
  Put(path, "old content");
  const std::string bytes(300000, 'n');
  const FileResult r = WriteFileAtomically(path, bytes, FailHalfway(bytes.size()));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error.rfind("Cannot write file \"" + path + "\": ", 0), 0u) << r.Error;
  EXPECT_EQ(Get(path), "old content");
  EXPECT_EQ(Listing(), std::set<std::string>{kWide + ".csv"});

  // A new file that fails is not left behind either.
  EXPECT_FALSE(WriteFileAtomically(Path("new.csv"), bytes, FailHalfway(bytes.size())).Ok);
  EXPECT_EQ(Listing(), std::set<std::string>{kWide + ".csv"});
}

TEST_F(FileOpsWinTest, ReplacingKeepsTheOldFilesAttributes) {
  const std::string path = Path("kept.csv");
  Put(path, "old");
  const std::wstring wide = WideFromUtf8(path);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(WriteFileAtomically(path, std::string_view("new")).Ok);
  EXPECT_EQ(Get(path), "new");
  EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(Listing(), std::set<std::string>{"kept.csv"});
}

TEST_F(FileOpsWinTest, NulIsWrittenToNotReplaced) {
  EXPECT_TRUE(WriteFileAtomically("NUL", std::string_view("bytes")).Ok);
}

TEST_F(FileOpsWinTest, RenameNeverReplacesAndRefusesNonNames) {
  const std::string from = Path(kWide + "_a.wav");
  Put(from, "a");
  Put(Path("taken.wav"), "t");

  const FileResult taken = RenameNoReplace(from, "taken.wav");
  EXPECT_FALSE(taken.Ok);
  EXPECT_NE(taken.Error.find("taken.wav"), std::string::npos) << taken.Error;
  EXPECT_EQ(Get(from), "a");
  EXPECT_EQ(Get(Path("taken.wav")), "t");

  for (const char* bad : {"", ".", "..", "sub/x.wav", "sub\\x.wav", "x.wav:stream"}) {
    const FileResult r = RenameNoReplace(from, bad);
    EXPECT_FALSE(r.Ok) << bad;
  }
  EXPECT_FALSE(RenameNoReplace(Path("missing.wav"), "m.wav").Ok);
  EXPECT_EQ(Listing(), (std::set<std::string>{kWide + "_a.wav", "taken.wav"}));

  // Both separators part the folder; the new name stays in it.
  const std::string forward = Utf8FromWide(dir_.wstring()) + "/" + kWide + "_a.wav";
  ASSERT_TRUE(RenameNoReplace(forward, kWide + "_b.wav").Ok);
  EXPECT_EQ(Get(Path(kWide + "_b.wav")), "a");
  EXPECT_EQ(Listing(), (std::set<std::string>{kWide + "_b.wav", "taken.wav"}));
}
