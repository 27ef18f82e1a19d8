// Recordings past the record table's 20,000 entries and the log table's
// 2,001 in the main window: what is left out is said once the window shows
// the recording, and READ WHOLE (remembered) lists every record and log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "WindowFixture.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/MainShortcuts.h"
#include "app/qt/WindowMemory.h"
#include "platform/qt/TextGrid.h"
#include "recgen/DemoRecording.h"
#include "support/BeyondLimits.h"
#include "support/GridRows.h"
#include "support/QtTexts.h"

using namespace mv;
using mv::testing::BeyondLimits;
using mv::testing::ModesRecording;
using mv::testing::Q;
using mv::testing::WindowFixture;

namespace {

std::vector<std::string> AllRows(const TableRows& rows) {
  std::vector<std::string> lines;
  for (int r = 0; r < GridRowCount(rows); ++r) lines.push_back(GridJoinedRow(rows, r));
  return lines;
}

QCheckBox* ReadWholeBox(MainWindow& form) {
  for (QCheckBox* box : form.findChildren<QCheckBox*>())
    if (box->text() == QStringLiteral("READ WHOLE")) return box;
  return nullptr;
}

}  // namespace

TEST(Limits, WhatTheTablesLeaveOutIsSaidOverTheNewRecordingAndReadWholeListsIt) {
  struct Case {
    const char* name;
    int extraRecords;
    const char* said;
    const char* informative;
    int logs, records;  // without READ WHOLE
  };
  const Case cases[] = {
      {"log table full", 0, "99 logs were left out: the log table is full",
       "The list holds 2,001 of the recording's 2,100 logs. The log table holds 2,001 logs", 2001,
       4201},
      {"record table full", 10, "Over", "Reading stopped at", 1666, 20001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFixture f;
    f.Open(f.Write("first.wav", ModesRecording(2)));
    const BeyondLimits rec(2100, c.extraRecords);
    const QString path = f.Write("long.wav", rec.bytes);
    // Behind each message the window already shows the new recording.
    QStringList behind;
    f.messages.WhileShown = [&](const FakeMessages::Shown&) {
      behind << f.C().FileNameLabel->text() + " " + f.C().CountLabel->text() + " " +
                    QString::number(f.C().LogGrid->model()->rowCount());
    };
    f.Open(path);
    ASSERT_EQ(Q(f.messages.Texts()), QStringList{QString::fromLatin1(c.said)});
    const QString informative = Q(f.messages.All().back().informative);
    EXPECT_TRUE(informative.contains(QString::fromLatin1(c.informative)))
        << informative.toStdString();
    EXPECT_TRUE(informative.contains(QStringLiteral("Tick READ WHOLE (Ctrl+Shift+W)")))
        << informative.toStdString();
    const QString count = QStringLiteral("%1 / %1 log(s)").arg(c.logs);
    EXPECT_EQ(behind, QStringList{path + " " + count + " " + QString::number(c.logs)});
    EXPECT_EQ(f.S().RawCount(), c.records);

    // A library result opens whole, whatever READ WHOLE says: the
    // library's logs are counted in recordings read whole.
    f.messages.WhileShown = nullptr;
    f.messages.Clear();
    ASSERT_TRUE(f.form->OpenFilePath(path.toStdString(), true));
    EXPECT_TRUE(f.messages.All().empty());
    EXPECT_EQ(f.S().LogCount(), 2100);
    EXPECT_FALSE(f.form->ReadWhole());

    // Ctrl+Shift+W ticks READ WHOLE; the next open lists everything and
    // says nothing.
    emit f.form->Keys().ReadWhole->activated();
    ASSERT_TRUE(ReadWholeBox(*f.form)->isChecked());
    f.Open(path);
    EXPECT_TRUE(f.messages.All().empty());
    EXPECT_EQ(f.S().LogCount(), 2100);
    EXPECT_EQ(f.S().RawCount(), 2100 * (2 + c.extraRecords) + 1);
    EXPECT_EQ(f.C().CountLabel->text(), QStringLiteral("2100 / 2100 log(s)"));
  }
}

TEST(Limits, ReadWholeIsRememberedAndChangesNothingUnderTheLimits) {
  QTemporaryDir store;
  QSettings settings(store.filePath("moltravesco.ini"), QSettings::IniFormat);
  const std::vector<uint8_t> bytes = ModesRecording(6);
  std::vector<std::string> plainLogs, plainRecords;
  {
    WindowFixture f;
    WindowMemory memory(*f.form, settings);
    memory.RestoreBeforeShow();
    EXPECT_FALSE(f.form->ReadWhole());
    f.Open(f.Write("a.wav", bytes));
    plainLogs = AllRows(f.S().LogRows());
    plainRecords = AllRows(f.S().RecordRows());
    QTest::mouseClick(ReadWholeBox(*f.form), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(f.form->ReadWhole());
    f.form->close();
  }
  WindowFixture f;
  WindowMemory memory(*f.form, settings);
  memory.RestoreBeforeShow();
  EXPECT_TRUE(f.form->ReadWhole());
  f.Open(f.Write("a.wav", bytes));
  EXPECT_EQ(AllRows(f.S().LogRows()), plainLogs);
  EXPECT_EQ(AllRows(f.S().RecordRows()), plainRecords);
}

// The window keeps no samples: the whole recording's sound is read a few
// seconds ahead of what plays and let go behind it, a log's when it is
// played; a file cut since it was opened is said, and nothing plays.
TEST(Limits, SoundIsReadFromTheFileAsItPlaysAndACutFileIsSaid) {
  WindowFixture f;
  DemoOptions demo;
  demo.Minutes = 1;
  const std::vector<uint8_t> bytes = BuildDemoRecording(demo);
  const QString path = f.Write("a.wav", bytes);
  f.Open(path);
  constexpr int64_t kSecond = 76800, kData = 44;
  const ByteBuffer& view = f.S().WavStream();
  ASSERT_EQ(view.size(), bytes.size());
  auto same = [&](int64_t from, int64_t to) {
    return std::equal(view.data() + from, view.data() + to, bytes.data() + from);
  };
  auto zeros = [&](int64_t from, int64_t to) {
    return std::all_of(view.data() + from, view.data() + to, [](uint8_t b) { return b == 0; });
  };
  // Nothing of the sound is in memory once the recording is open, but for
  // the first 64 KiB, read with the header.
  EXPECT_TRUE(zeros(65536, static_cast<int64_t>(view.size())));
  ASSERT_FALSE(std::all_of(bytes.begin() + kData + 20 * kSecond,
                           bytes.begin() + kData + 21 * kSecond, [](uint8_t b) { return b == 0; }));

  QTest::mouseClick(f.C().FileNameLabel, Qt::LeftButton);
  ASSERT_TRUE(f.player.IsPlaying());
  EXPECT_TRUE(same(0, kData + 10 * kSecond));
  EXPECT_TRUE(zeros(kData + 20 * kSecond, kData + 21 * kSecond));
  f.player.SetPlayedMicroseconds(25'000'000);
  f.form->OnSoundTick();
  EXPECT_TRUE(same(kData + 25 * kSecond, kData + 35 * kSecond));
  EXPECT_TRUE(zeros(kData + 8 * kSecond, kData + 9 * kSecond));  // heard long ago
  EXPECT_TRUE(same(0, kData));                                   // the header stays
  EXPECT_TRUE(f.messages.All().empty());

  // Cut to 30 s: playing on past it, or a log after it, says so.
  std::filesystem::resize_file(path.toStdString(), kData + 30 * kSecond);
  f.player.SetPlayedMicroseconds(28'000'000);
  f.form->OnSoundTick();
  EXPECT_FALSE(f.player.IsPlaying());
  ASSERT_EQ(f.messages.Errors().size(), 1u);
  EXPECT_TRUE(
      Q(f.messages.Errors())[0].contains(QStringLiteral("the file changed while it was read")))
      << Q(f.messages.Errors())[0].toStdString();
  const int lastRow = f.S().ShownLogCount();
  f.C().LogGrid->SetSelection(lastRow, lastRow);
  const int plays = f.player.PlayCount();
  f.form->PlayStart();
  EXPECT_EQ(f.player.PlayCount(), plays);
  EXPECT_EQ(f.messages.Errors().size(), 2u);
}

// Controls added side by side (READ WHOLE, the play position's line) once
// stood on each other: no two of the window's own controls may overlap, at
// its first size and larger.
TEST(Layout, NoTwoControlsOfTheMainWindowOverlap) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(2)));
  f.form->show();
  for (const QSize size : {f.form->size(), QSize(1400, 900)}) {
    f.form->resize(size);
    QApplication::processEvents();
    std::vector<QWidget*> shown;
    for (QWidget* w : f.form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && !w->isWindow()) shown.push_back(w);
    // The DMR box and its swatch stand on the MODE group by design.
    const auto onItsGroup = [](const QWidget* a, const QWidget* b) {
      return qobject_cast<const QGroupBox*>(a) && a->geometry().contains(b->geometry());
    };
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        if (!onItsGroup(shown[i], shown[j]) && !onItsGroup(shown[j], shown[i])) {
          EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
              << size.width() << "x" << size.height() << ": " << shown[i]->metaObject()->className()
              << " " << shown[i]->objectName().toStdString() << " \""
              << shown[i]->property("text").toString().toStdString() << "\" and "
              << shown[j]->metaObject()->className() << " \""
              << shown[j]->property("text").toString().toStdString() << "\"";
        }
  }
}
