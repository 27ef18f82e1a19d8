// What the library's walk and its rebuild ask of the system: listing a
// folder, the facts of a path, the first bytes of a file, and swapping in
// a file made beside another. Named pipes stand for what must never be
// waited on: a test that blocks here hangs instead of failing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FileFixture.h"
#include "sys/DirectoryListing.h"
#include "sys/FileStatus.h"
#include "sys/FileSwap.h"

using namespace mv;

namespace {

class FileStatusTest : public FileTest {
 protected:
  // A file, a folder, a named pipe, a link to the file and a dangling link.
  void MakeOneOfEach() {
    Put(Path("file"), "12345");
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink(Path("file").c_str(), Path("link").c_str()), 0);
    ASSERT_EQ(symlink(Path("missing").c_str(), Path("dangling").c_str()), 0);
  }
};

TEST_F(FileStatusTest, ListsEveryNameButTheFolderAndItsParentWithTheirKinds) {
  MakeOneOfEach();
  // What was there before stays, the names are added after it.
  std::vector<FolderEntry> entries{{"kept", PathKind::Other}};
  ASSERT_EQ(ListFolder(dir_, entries), 0);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].Name, "kept");
  std::map<std::string, PathKind> kinds;
  for (size_t i = 1; i < entries.size(); ++i) kinds[entries[i].Name] = entries[i].Kind;
  EXPECT_EQ(entries.size(), 6u);
  // A file system that does not tell the type says Unknown for each.
  const auto either = [](PathKind k, PathKind expected) {
    return k == expected || k == PathKind::Unknown;
  };
  EXPECT_TRUE(either(kinds["file"], PathKind::File));
  EXPECT_TRUE(either(kinds["folder"], PathKind::Folder));
  EXPECT_TRUE(either(kinds["pipe"], PathKind::Other));
  EXPECT_TRUE(either(kinds["link"], PathKind::Link));
  EXPECT_TRUE(either(kinds["dangling"], PathKind::Link));
  EXPECT_EQ(kinds.count("."), 0u);
  EXPECT_EQ(kinds.count(".."), 0u);
}

TEST_F(FileStatusTest, ListingRefusesWhatIsNoFolderWithoutWaiting) {
  MakeOneOfEach();
  const struct {
    const char* name;
    int error;
  } cases[] = {{"file", ENOTDIR}, {"pipe", ENOTDIR}, {"missing", ENOENT}, {"dangling", ENOENT}};
  for (const auto& c : cases) {
    std::vector<FolderEntry> entries;
    EXPECT_EQ(ListFolder(Path(c.name), entries), c.error) << c.name;
    EXPECT_TRUE(entries.empty()) << c.name;
  }
}

TEST_F(FileStatusTest, FactsFollowLinksAndNeverOpenThePath) {
  MakeOneOfEach();
  const struct {
    const char* name;
    int error;
    PathKind kind;
  } cases[] = {{"file", 0, PathKind::File},           {"link", 0, PathKind::File},
               {"folder", 0, PathKind::Folder},       {"pipe", 0, PathKind::Other},
               {"dangling", ENOENT, PathKind::Other}, {"missing", ENOENT, PathKind::Other}};
  for (const auto& c : cases) {
    PathFacts facts;
    EXPECT_EQ(StatPath(Path(c.name), facts), c.error) << c.name;
    if (c.error == 0) {
      EXPECT_EQ(facts.Kind, c.kind) << c.name;
    }
  }
  PathFacts file, link;
  ASSERT_EQ(StatPath(Path("file"), file), 0);
  ASSERT_EQ(StatPath(Path("link"), link), 0);
  const struct stat st = Stat(Path("file"));
  EXPECT_EQ(file.Size, 5);
  EXPECT_EQ(file.MtimeNs, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec);
  EXPECT_EQ(file.Device, uint64_t{st.st_dev});
  EXPECT_EQ(file.Inode, uint64_t{st.st_ino});
  EXPECT_EQ(link.Inode, file.Inode);
  EXPECT_EQ(link.Size, file.Size);
}

TEST_F(FileStatusTest, ExistsAndWritableFollowLinks) {
  MakeOneOfEach();
  EXPECT_TRUE(PathExists(Path("file")));
  EXPECT_TRUE(PathExists(Path("link")));
  EXPECT_TRUE(PathExists(Path("folder")));
  EXPECT_FALSE(PathExists(Path("dangling")));
  EXPECT_FALSE(PathExists(Path("missing")));
  EXPECT_TRUE(PathWritable(Path("file")));
  EXPECT_TRUE(PathWritable(dir_));
  EXPECT_FALSE(PathWritable(Path("missing")));
}

TEST_F(FileStatusTest, ReadsTheStartOfAFileAndNeverWaitsOnAPipe) {
  MakeOneOfEach();
  uint8_t bytes[8] = {};
  EXPECT_EQ(ReadFileStart(Path("file"), bytes, 3), 3);
  EXPECT_EQ(std::string(bytes, bytes + 3), "123");
  EXPECT_EQ(ReadFileStart(Path("file"), bytes, sizeof bytes), 5);  // short: the file ends
  EXPECT_EQ(std::string(bytes, bytes + 5), "12345");
  // A pipe without a writer opens at once and cannot be read at an offset.
  EXPECT_EQ(ReadFileStart(Path("pipe"), bytes, sizeof bytes), -1);
  EXPECT_EQ(ReadFileStart(Path("missing"), bytes, sizeof bytes), -1);
}

TEST_F(FileStatusTest, UniqueFileTakesThePermissionsOfTheFileItReplaces) {
  Put(Path("library"), "old");
  ASSERT_EQ(chmod(Path("library").c_str(), 0640), 0);
  const struct {
    std::string permissionsOf;
    mode_t mode;
  } cases[] = {{Path("library"), 0640}, {Path("missing"), 0644}};
  for (const auto& c : cases) {
    std::string temp = Path(".library.rebuild-XXXXXX");
    ASSERT_EQ(CreateUniqueFile(temp, c.permissionsOf), 0) << c.permissionsOf;
    EXPECT_EQ(temp.find("XXXXXX"), std::string::npos);
    EXPECT_EQ(temp.rfind(Path(".library.rebuild-"), 0), 0u) << temp;
    EXPECT_EQ(Get(temp), "");
    EXPECT_EQ(Mode(temp), c.mode) << c.permissionsOf;
    RemoveName(temp);
    EXPECT_FALSE(PathExists(temp));
  }
  std::string nowhere = Path("missing/.x-XXXXXX");
  EXPECT_EQ(CreateUniqueFile(nowhere, Path("library")), ENOENT);
}

TEST_F(FileStatusTest, SwapsAFileInAndFlushesIt) {
  MakeOneOfEach();
  Put(Path("new"), "new");
  EXPECT_EQ(FlushFileToDisk(Path("new")), 0);
  EXPECT_EQ(FlushFolderToDisk(dir_), 0);
  EXPECT_EQ(FlushFileToDisk(Path("missing")), ENOENT);
  EXPECT_EQ(FlushFolderToDisk(Path("file")), ENOTDIR);
  EXPECT_EQ(RenameOver(Path("new"), Path("file")), 0);
  EXPECT_EQ(Get(Path("file")), "new");
  EXPECT_FALSE(PathExists(Path("new")));
  EXPECT_EQ(RenameOver(Path("new"), Path("file")), ENOENT);
  RemoveName(Path("missing"));  // nothing there is no failure
  // A link resolves to its file; what cannot be resolved stays as given.
  EXPECT_EQ(ResolvedPath(Path("link")), ResolvedPath(Path("file")));
  EXPECT_EQ(ResolvedPath(Path("link")).substr(ResolvedPath(Path("link")).rfind('/')), "/file");
  EXPECT_EQ(ResolvedPath(Path("dangling")), Path("dangling"));
}

}  // namespace
