// The walk over a card on its own: what it finds, what it reports, and
// what it leaves unchecked when folders or files cannot be looked at.
#include "library/LibraryWalker.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FailingFileSystem.h"
#include "support/TestFiles.h"

namespace mv::testing {
namespace {

namespace fs = std::filesystem;

class LibraryWalk : public ::testing::Test {
 protected:
  TestFolder folder{"mv-walk"};
  const fs::path card = folder.Path() / "card";

  void SetUp() override {
    for (const char* name : {"a.wav", "b.WAV", "notes.txt", "sub/c.wav", "sub/deeper/d.wav",
                             "locked/e.wav", "locked/inner/f.wav", "other/g.wav"})
      WriteBytes(card / name, {'R', 'I', 'F', 'F'});
  }

  std::string At(const std::string& relative) const {
    return relative.empty() ? card.string() : (card / relative).string();
  }
  // The found files, problems and unchecked paths, relative to the card.
  struct Seen {
    std::vector<std::string> found, problems, unchecked;
  };
  Seen Relative(const WalkResult& w) const {
    Seen s;
    const std::string root = card.string();
    const auto rel = [&](const std::string& p) {
      if (p.starts_with(root + "/")) return p.substr(root.size() + 1);
      return p.starts_with(root) ? p.substr(root.size()) : p;
    };
    for (const FoundFile& f : w.Files) s.found.push_back(rel(f.Path));
    for (const std::string& p : w.Problems) s.problems.push_back(rel(p));
    for (const std::string& p : w.Unchecked) s.unchecked.push_back(rel(p));
    return s;
  }
};

TEST_F(LibraryWalk, EveryFolderOrFileThatCannotBeReadIsReportedAndLeftUnchecked) {
  const std::vector<std::string> all = {
      "a.wav",       "b.WAV",     "locked/e.wav",    "locked/inner/f.wav",
      "other/g.wav", "sub/c.wav", "sub/deeper/d.wav"};
  struct Case {
    const char* name;
    std::function<void(FailingFileSystem&)> fail;
    std::vector<std::string> found, problems, unchecked;
  };
  const Case kCases[] = {
      {"nothing fails", [](FailingFileSystem&) {}, all, {}, {}},
      {"a subfolder without read permission",
       [&](FailingFileSystem& f) { f.ListFailures[At("locked")] = {EACCES}; },
       {"a.wav", "b.WAV", "other/g.wav", "sub/c.wav", "sub/deeper/d.wav"},
       {"locked: Permission denied"},
       {"locked"}},
      {"the given folder without read permission",
       [&](FailingFileSystem& f) { f.ListFailures[At("")] = {EACCES}; },
       {},
       {": Permission denied"},
       {""}},
      {"no descriptors left (EMFILE)",
       [&](FailingFileSystem& f) { f.ListFailures[At("sub")] = {EMFILE}; },
       {"a.wav", "b.WAV", "locked/e.wav", "locked/inner/f.wav", "other/g.wav"},
       {"sub: Too many open files"},
       {"sub"}},
      {"a listing cut short by an I/O error",
       [&](FailingFileSystem& f) {
         f.ListFailures[At("sub")] = {EIO, 1};
       },
       {"a.wav", "b.WAV", "locked/e.wav", "locked/inner/f.wav", "other/g.wav", "sub/c.wav"},
       {"sub: Input/output error"},
       {"sub"}},
      {"a folder removed by another program before it was listed",
       [&](FailingFileSystem& f) { f.ListFailures[At("other")] = {ENOENT}; },
       {"a.wav", "b.WAV", "locked/e.wav", "locked/inner/f.wav", "sub/c.wav", "sub/deeper/d.wav"},
       {},
       {}},
      {"a recording removed after the listing",
       [&](FailingFileSystem& f) { f.StatErrors[At("a.wav")] = ENOENT; },
       {"b.WAV", "locked/e.wav", "locked/inner/f.wav", "other/g.wav", "sub/c.wav",
        "sub/deeper/d.wav"},
       {},
       {}},
      {"a recording that cannot be looked at",
       [&](FailingFileSystem& f) { f.StatErrors[At("a.wav")] = EACCES; },
       {"b.WAV", "locked/e.wav", "locked/inner/f.wav", "other/g.wav", "sub/c.wav",
        "sub/deeper/d.wav"},
       {"a.wav: Permission denied"},
       {"a.wav"}},
      {"a subfolder that cannot be looked at",
       [&](FailingFileSystem& f) { f.StatErrors[At("locked")] = EIO; },
       {"a.wav", "b.WAV", "other/g.wav", "sub/c.wav", "sub/deeper/d.wav"},
       {"locked: Input/output error"},
       {"locked"}},
      {"the given folder that cannot be looked at",
       [&](FailingFileSystem& f) { f.StatErrors[At("")] = EACCES; },
       {},
       {": Permission denied"},
       {""}},
  };
  for (const Case& c : kCases) {
    FailingFileSystem fs;
    c.fail(fs);
    const Seen s = Relative(WalkRecordings({card.string()}, fs));
    EXPECT_EQ(s.found, c.found) << c.name;
    EXPECT_EQ(s.problems, c.problems) << c.name;
    EXPECT_EQ(s.unchecked, c.unchecked) << c.name;
  }
}

TEST_F(LibraryWalk, PipesLinksAndLoops) {
  fs::remove_all(card);
  WriteBytes(card / "a.wav", {'R'});
  ASSERT_EQ(::mkfifo((card / "pipe.wav").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((card / "pipe.txt").c_str(), 0600), 0);
  fs::create_symlink("nowhere.wav", card / "dangling.wav");
  fs::create_symlink("nowhere", card / "dangling");
  fs::create_symlink("self", card / "self");
  // A folder elsewhere, linked twice: walked once per given path, by the
  // first name the walk meets.
  WriteBytes(folder.Path() / "elsewhere" / "h.wav", {'R'});
  fs::create_symlink("../elsewhere", card / "linked");
  fs::create_symlink("../elsewhere", card / "linked-again");
  // A loop back to the card.
  fs::create_directories(card / "sub");
  fs::create_symlink("..", card / "sub" / "up");

  const Seen s = Relative(WalkRecordings({card.string()}));
  // The folder is walked once, under whichever name the walk meets first.
  ASSERT_EQ(s.found.size(), 2u);
  EXPECT_EQ(s.found[0], "a.wav");
  EXPECT_TRUE(s.found[1] == "linked/h.wav" || s.found[1] == "linked-again/h.wav") << s.found[1];
  const std::vector<std::string> problems = {"pipe.wav: not a regular file",
                                             "dangling.wav: No such file or directory"};
  EXPECT_EQ(std::set<std::string>(s.problems.begin(), s.problems.end()),
            std::set<std::string>(problems.begin(), problems.end()));
  EXPECT_EQ(std::set<std::string>(s.unchecked.begin(), s.unchecked.end()),
            (std::set<std::string>{"pipe.wav", "dangling.wav"}));
}

// fs::recursive_directory_iterator held every folder on the way open;
// 40 levels under a limit of 30 descriptors ended the walk with EMFILE.
TEST_F(LibraryWalk, ADeepTreeNeedsOneDescriptorAtATime) {
  fs::path deep = card;
  for (int i = 0; i < 40; ++i) deep /= "d" + std::to_string(i);
  WriteBytes(deep / "deep.wav", {'R'});
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{30, 30};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const WalkResult w = WalkRecordings({card.string()});
    const bool found = std::any_of(w.Files.begin(), w.Files.end(), [&](const FoundFile& f) {
      return f.Path == (deep / "deep.wav").string();
    });
    ::_exit(found && w.Problems.empty() && w.Files.size() == 8 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(LibraryWalk, UncheckedCoversThePathAndWhatLiesUnderIt) {
  WalkResult w;
  w.Unchecked = {"/card/locked", "/card/x.wav"};
  EXPECT_TRUE(WalkLeftUnchecked(w, "/card/locked"));
  EXPECT_TRUE(WalkLeftUnchecked(w, "/card/locked/a.wav"));
  EXPECT_TRUE(WalkLeftUnchecked(w, "/card/x.wav"));
  EXPECT_FALSE(WalkLeftUnchecked(w, "/card/locked2/a.wav"));
  EXPECT_FALSE(WalkLeftUnchecked(w, "/card/a.wav"));
}

}  // namespace
}  // namespace mv::testing
