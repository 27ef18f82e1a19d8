// Recordings past the record table's 20,000 entries and the log table's
// 2,001 in the main window: what is left out is said once the window shows
// the recording, and READ WHOLE (remembered) lists every record and log.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>

#include "WindowFixture.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/MainShortcuts.h"
#include "app/qt/WindowMemory.h"
#include "platform/qt/TextGrid.h"
#include "support/BeyondLimits.h"
#include "support/GridRows.h"

using namespace mv;
using mv::testing::BeyondLimits;
using mv::testing::ModesRecording;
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
      {"log table full", 0, "99 receptions were left out: the log table is full",
       "2,001 logs and was full from the reception at", 2001, 4201},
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
    f.messages.WhileShown = [&](const FakeMessageService::Shown&) {
      behind << f.C().FileNameLabel->text() + " " + f.C().CountLabel->text() + " " +
                    QString::number(f.C().LogGrid->model()->rowCount());
    };
    f.Open(path);
    ASSERT_EQ(f.messages.Messages(), QStringList{QString::fromLatin1(c.said)});
    const QString informative = f.messages.All().back().informative;
    EXPECT_TRUE(informative.contains(QString::fromLatin1(c.informative)))
        << informative.toStdString();
    EXPECT_TRUE(informative.contains(QStringLiteral("Tick READ WHOLE (Ctrl+Shift+W)")))
        << informative.toStdString();
    const QString count = QStringLiteral("%1 / %1 log(s)").arg(c.logs);
    EXPECT_EQ(behind, QStringList{path + " " + count + " " + QString::number(c.logs)});
    EXPECT_EQ(f.S().RawCount(), c.records);

    // Ctrl+Shift+W ticks READ WHOLE; the next open lists everything and
    // says nothing.
    f.messages.WhileShown = nullptr;
    f.messages.Clear();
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
