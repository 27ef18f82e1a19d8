// Renaming in a folder: once, never over another name, only while the
// name still leads to the file read.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "FileFixture.h"
#include "sys/FileRename.h"
#include "sys/FileReplace.h"
#include "sys/OutputTargets.h"

using namespace mv;
using namespace std::string_literals;

namespace {

const std::string kOld = "old content\0with a zero byte, and longer than the new one"s;
const std::string kNew = "RIFF\0\0\0\0WAVE new"s;

}  // namespace

class RenameTest : public FileTest, public testing::WithParamInterface<RenameMethod> {};
class FileRenameTest : public FileTest {};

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

TEST_F(FileRenameTest, RenameOnlyWhileThePathNamesTheFileRead) {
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
