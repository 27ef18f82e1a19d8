// The file actions of both windows, without a toolkit: the names they
// propose, the guards of every write, RENAME's rules and what the status
// line says.
#include <gtest/gtest.h>

#include <filesystem>

#include "QuietUi.h"
#include "application/FileActions.h"
#include "application/PathNames.h"
#include "application/RecordingFileActions.h"
#include "recgen/RecordingBuilder.h"
#include "session/RecordingSession.h"
#include "support/TestFiles.h"
#include "testing/FakeFileDialogs.h"
#include "testing/FakeMessages.h"

namespace mv::testing {
namespace {

namespace fs = std::filesystem;

// A recording of two receptions in a folder of the test's own, opened in a
// session, with scripted dialogs and recorded messages.
struct Opened {
  explicit Opened(const char* prefix, const std::string& name = "REC0001_a.wav")
      : folder(prefix), path((folder.Path() / name).string()) {
    RecordingBuilder b;
    for (int i = 0; i < 2; ++i) {
      ReceptionOptions r;
      r.StartSample = 38400 + int64_t{i} * 4 * 38400;
      r.LengthSamples = 2 * 38400;
      b.PlaceReception(r);
    }
    b.SetSampleCount(10 * 38400);
    bytes = b.Build();
    WriteBytes(path, bytes);
    QuietUi ui;
    session.OpenRecording(path, bytes, ui);
  }
  TestFolder folder;
  std::string path;
  std::vector<uint8_t> bytes;
  RecordingSession session;
  FakeFileDialogs dialogs;
  FakeMessages messages;
  RecordingFileActions files{session, dialogs, messages};
};

TEST(FileActions, RenameAddsWavUnlessTheNameEndsInIt) {
  const struct {
    const char* typed;
    const char* target;
  } cases[] = {
      {"my first rec", "my first rec.wav"},
      {"my first rec.wav", "my first rec.wav"},
      {"take.WAV", "take.WAV"},
      {"net 2024.03.01", "net 2024.03.01.wav"},  // dots of its own
      {"a.b", "a.b.wav"},
      {".hidden", ".hidden.wav"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RenameTarget(c.typed), c.target) << c.typed;
}

TEST(FileActions, RenameRefusesWithTheReasonAndTheFile) {
  Opened o("mv-app-rename");
  WriteBytes(o.folder.Path() / "taken.wav", {'x'});
  const struct {
    const char* typed;
    const char* reason;  // a part of the informative text
  } cases[] = {
      {"taken", "already exists"},    {"taken.wav", "already exists"},
      {"../up.wav", "holds a \"/\""}, {"sub/name", "holds a \"/\""},
      {"", "The new name is empty."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    o.messages.Clear();
    EXPECT_EQ(o.files.Rename({}, c.typed), std::nullopt);
    ASSERT_EQ(o.messages.Texts(), std::vector<std::string>{"Can not RENAME"});
    const std::string& informative = o.messages.All().back().informative;
    EXPECT_NE(informative.find(c.reason), std::string::npos) << informative;
    EXPECT_NE(informative.find("Recording: " + o.path), std::string::npos) << informative;
  }
  EXPECT_TRUE(fs::exists(o.path));
  EXPECT_EQ(Slurp(o.folder.Path() / "taken.wav"), "x");
  EXPECT_EQ(o.session.FileName(), o.path);

  // Nothing open: nothing to rename.
  RecordingSession none;
  RecordingFileActions files(none, o.dialogs, o.messages);
  o.messages.Clear();
  EXPECT_EQ(files.Rename({}, "x"), std::nullopt);
  EXPECT_NE(o.messages.All().back().informative.find("No recording is open."), std::string::npos);
}

TEST(FileActions, RenameMovesTheSessionToTheNewName) {
  Opened o("mv-app-renamed");
  const std::optional<std::string> said = o.files.Rename({}, "net 2024.03.01");
  ASSERT_TRUE(said.has_value());
  const std::string renamed = (o.folder.Path() / "net 2024.03.01.wav").string();
  EXPECT_TRUE(o.messages.All().empty());
  EXPECT_FALSE(fs::exists(o.path));
  EXPECT_EQ(Slurp(renamed), std::string(o.bytes.begin(), o.bytes.end()));
  EXPECT_EQ(o.session.FileName(), renamed);
  EXPECT_EQ(*said, "RENAME gave the recording the name net 2024.03.01.wav");
  // What is proposed afterwards is named after the new name.
  o.files.Export({});
  EXPECT_EQ(o.dialogs.Calls().back().request.initialFileName,
            (o.folder.Path() / "net 2024.03.01_logs.csv").string());
}

TEST(FileActions, EachWriteProposesItsNameBesideTheRecordingAndSaysWhatItWrote) {
  Opened o("mv-app-names");
  const std::string dir = o.folder.Path().string();
  const auto in = [&](const char* name) { return (o.folder.Path() / name).string(); };
  struct Case {
    const char* what;
    std::function<std::optional<std::string>()> act;
    const char* proposed;  // the name offered, beside the recording
    const char* filter;
    const char* chosen;
    std::string said;  // the status line's text
  };
  const Case cases[] = {
      {"EXPORT", [&] { return o.files.Export({}); }, "REC0001_a_logs.csv", kCsvDialogFilter,
       "logs.csv", "EXPORT wrote 2 logs (the shown ones, of 2) to " + in("logs.csv")},
      {"SAVE AUDIO of one log", [&] { return o.files.SaveAudio({}, 2, 2); }, "REC0001_a_log2.wav",
       kRecordingDialogFilter, "one.wav", ""},
      // The dialog offers the name it chose last.
      {"SAVE AUDIO of two", [&] { return o.files.SaveAudio({}, 1, 2); }, "one.wav",
       kRecordingDialogFilter, "two.wav", ""},
      {"LABELS", [&] { return o.files.SaveLabels({}); }, "REC0001_a_labels.txt", kLabelDialogFilter,
       "labels.txt", "LABELS wrote 2 labels (the shown logs) to " + in("labels.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    o.dialogs.QueueAnswer(in(c.chosen));
    const std::optional<std::string> said = c.act();
    ASSERT_TRUE(said.has_value());
    const FileDialogRequest& asked = o.dialogs.Calls().back().request;
    EXPECT_EQ(asked.initialFileName, in(c.proposed));
    EXPECT_EQ(asked.filter, c.filter);
    EXPECT_TRUE(asked.confirmOverwrite);
    EXPECT_TRUE(fs::exists(in(c.chosen)));
    if (!c.said.empty())
      EXPECT_EQ(*said, c.said);
    else
      EXPECT_EQ(said->rfind("SAVE AUDIO wrote ", 0), 0u) << *said;
  }
  EXPECT_TRUE(o.messages.All().empty());

  // A range's name, while its dialog has chosen none.
  RecordingFileActions fresh(o.session, o.dialogs, o.messages);
  o.dialogs.QueueAnswer(std::nullopt);
  EXPECT_EQ(fresh.SaveAudio({}, 1, 2), std::nullopt);
  EXPECT_EQ(o.dialogs.Calls().back().request.initialFileName, in("REC0001_a_logs1-2.wav"));

  // SAVE AS offers the typed name in the recording's folder and copies it.
  o.dialogs.QueueAnswer(in("copy.wav"));
  EXPECT_EQ(o.files.SaveAs({}, "typed"), "SAVE AS copied the recording to " + in("copy.wav"));
  EXPECT_EQ(o.dialogs.Calls().back().request.initialFileName, "typed");
  EXPECT_EQ(o.dialogs.Calls().back().request.initialDirectory, dir);
  EXPECT_EQ(Slurp(in("copy.wav")), Slurp(o.path));
  // A cancelled dialog writes nothing and says nothing.
  EXPECT_EQ(o.files.Export({}), std::nullopt);
  EXPECT_TRUE(o.messages.All().empty());
}

TEST(FileActions, AListNeverReplacesTheOpenRecordingAndAsksBeforeAnotherOne) {
  Opened o("mv-app-guards");
  const std::string other = (o.folder.Path() / "other.wav").string();
  WriteBytes(other, o.bytes);
  const std::string before = Slurp(o.path);
  struct Case {
    const char* what;
    std::string target;
    int answer;  // -1 none asked, 0 no, 1 yes
    FakeMessages::Kind kind;
    std::string text;
    bool written;
  };
  const Case cases[] = {
      {"the open recording", o.path, -1, FakeMessages::Kind::Message,
       "\"" + o.path + "\" is the open recording; it is not replaced.", false},
      {"another recording, no", other, 0, FakeMessages::Kind::Question,
       "\"" + other + "\" is a recording. Replace it with the list?", false},
      {"another recording, yes", other, 1, FakeMessages::Kind::Question,
       "\"" + other + "\" is a recording. Replace it with the list?", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    o.messages.Clear();
    if (c.answer >= 0) o.messages.QueueAnswer(c.answer == 1);
    o.dialogs.QueueAnswer(c.target);
    EXPECT_EQ(o.files.Export({}).has_value(), c.written);
    ASSERT_EQ(o.messages.All().size(), 1u);
    EXPECT_EQ(o.messages.All()[0].kind, c.kind);
    EXPECT_EQ(o.messages.All()[0].text, c.text);
    EXPECT_EQ(Slurp(c.target) != before, c.written);
  }
  EXPECT_EQ(Slurp(o.path), before);

  // A folder that cannot be written: the system's reason as an error.
  o.messages.Clear();
  o.dialogs.QueueAnswer((o.folder.Path() / "no such folder" / "x.csv").string());
  EXPECT_EQ(o.files.Export({}), std::nullopt);
  ASSERT_EQ(o.messages.Errors().size(), 1u);
}

TEST(PathNames, PartsOfAPath) {
  EXPECT_EQ(FolderOf("/a/b/c.wav"), "/a/b");
  EXPECT_EQ(FolderOf("/c.wav"), "/");
  EXPECT_EQ(FolderOf("c.wav"), "");
  EXPECT_EQ(NameOf("/a/b/c.wav"), "c.wav");
  EXPECT_EQ(StemOf("a.b.wav"), "a.b");
  EXPECT_EQ(StemOf(".rec"), ".rec");
  EXPECT_EQ(JoinPath("/a", "b.csv"), "/a/b.csv");
  EXPECT_EQ(JoinPath("/", "b.csv"), "/b.csv");
  EXPECT_EQ(JoinPath("/a", "/x/b.csv"), "/x/b.csv");
  EXPECT_EQ(JoinPath("", "b.csv"), "b.csv");
}

}  // namespace
}  // namespace mv::testing
