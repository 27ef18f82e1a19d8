// RENAME names the file as SAVE AS would and everything after it follows
// the new name; the program's short messages say why and which file.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "WindowFixture.h"
#include "app/qt/ClickLabel.h"
#include "platform/qt/QtBridge.h"
#include "support/QtTexts.h"
#include "testing/sound/FakeSoundPlayer.h"

using namespace mv;
using namespace mv::testing;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Rename, EverythingAfterARenameUsesTheNewName) {
  WindowFixture f;
  const std::vector<uint8_t> bytes = ModesRecording(2);
  const QString rec = f.Write("REC_a.wav", bytes);
  f.Open(rec);
  const MainControls& c = f.C();

  c.RenameFileEdit->setText("my first rec");
  c.RenameButton->click();
  EXPECT_TRUE(f.messages.All().empty());
  const QString renamed = f.dir.filePath("my first rec.wav");
  ASSERT_TRUE(QFile::exists(renamed));
  EXPECT_FALSE(QFile::exists(rec));
  EXPECT_EQ(c.FileNameLabel->text(), renamed);
  EXPECT_EQ(QString::fromStdString(f.S().FileName()), renamed);

  // SAVE AS copies the file under its new name.
  const QString copy = f.dir.filePath("copy.wav");
  f.dialogs.QueueAnswer(PathFromQt(copy));
  c.SaveAsButton->click();
  EXPECT_TRUE(f.messages.All().empty());
  EXPECT_EQ(ReadAll(copy), ReadAll(renamed));

  // A second RENAME renames the renamed file.
  c.RenameFileEdit->setText("second.wav");
  c.RenameButton->click();
  EXPECT_TRUE(f.messages.All().empty());
  EXPECT_TRUE(QFile::exists(f.dir.filePath("second.wav")));
  EXPECT_FALSE(QFile::exists(renamed));
  EXPECT_EQ(c.FileNameLabel->text(), f.dir.filePath("second.wav"));

  // The whole recording still plays.
  c.FileNameLabel->Clicked();
  EXPECT_TRUE(f.player.IsPlaying());
}

TEST(Messages, CanNotRenameSaysWhyAndNamesTheFile) {
  WindowFixture f;
  const QString rec = f.Write("REC_a.wav", ModesRecording(1));
  f.Write("taken.wav", {'x'});
  f.Open(rec);
  const struct {
    const char* typed;
    const char* reason;  // a part of the informative text
  } cases[] = {
      {"taken", "already exists"},
      {"sub/name", "\"/\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    f.messages.Clear();
    f.C().RenameFileEdit->setText(QString::fromUtf8(c.typed));
    f.C().RenameButton->click();
    ASSERT_EQ(Q(f.messages.Texts()), QStringList{"Can not RENAME"});
    const QString informative = Q(f.messages.All().back().informative);
    EXPECT_TRUE(informative.contains(QString::fromUtf8(c.reason))) << informative.toStdString();
    EXPECT_TRUE(informative.contains(rec)) << informative.toStdString();
  }
  EXPECT_TRUE(QFile::exists(rec));
  EXPECT_EQ(ReadAll(f.dir.filePath("taken.wav")), QByteArray("x"));
}

TEST(Messages, InvalidFileSaysWhyAndNamesTheFile) {
  WindowFixture f;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"text.wav", {'n', 'o'}, "does not begin"},
      {"header-only.wav",
       {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0, 0, 0, 0},
       "no \"data\" chunk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.messages.Clear();
    const QString path = f.Write(c.name, c.bytes);
    f.Open(path);
    ASSERT_EQ(Q(f.messages.Texts()), QStringList{"Invalid file."});
    const QString informative = Q(f.messages.All().back().informative);
    EXPECT_TRUE(informative.contains(QString::fromUtf8(c.reason))) << informative.toStdString();
    EXPECT_TRUE(informative.contains(path)) << informative.toStdString();
  }
}
