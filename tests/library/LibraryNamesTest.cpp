// Names for frequencies and IDs in the library window: a channel list and
// a DMR ID list imported fill the NAME column, which the NAME filter
// searches; a list refused leaves the names as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

#include "LibraryContent.h"
#include "LibraryRecordings.h"
#include "app/WindowFixture.h"
#include "library/LibraryNameImport.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
#include "logs/RxMode.h"

namespace mv::testing {
namespace {

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

void WriteText(const fs::path& p, const std::string& text) {
  WriteBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(LibraryNames, ImportedListsNameTheLogsAndAreSearched) {
  TestFolder folder("mv-libnames");
  const fs::path data = folder.Path() / "data";
  fs::create_directories(data);
  // 145.000 to 145.125 MHz; every third log carries talk group 5678 and
  // user 42, every other one of them a DMR log, the rest TETRA logs, whose
  // IDs are numbers of another system.
  std::vector<TLogInfo> logs = MadeLogs(60);
  for (size_t i = 0; i < logs.size(); i += 3) {
    logs[i].HuzuiInfo = "Group:0000005678 User:0000000042 Slot:1";
    logs[i].RxMode = i % 2 == 0 ? kRxModeDmr : kRxModeTetraTtc;
  }
  MakeLibrary((data / "library.db").string(), {MadeRecording("/card/a.wav", logs)});
  App();
  LibraryWindow w(Q(data));
  QAbstractItemModel* m = w.Controls().Grid->model();
  const int all = m->rowCount();
  ASSERT_GT(all, 4);
  EXPECT_EQ(m->headerData(kLibColName, Qt::Horizontal).toString(), QStringLiteral("NAME"));

  const fs::path channels = folder.Path() / "channels.csv";
  WriteText(channels,
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
            "DtcsPolarity,Mode,TStep,Skip,Comment\r\n"
            "1,Club net,145.000000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,\r\n"
            "2,\"Br\xc3\xbc"
            "cke\",145.012500,,0.000000,,88.5,88.5,023,NN,FM,5.00,,\r\n");
  ASSERT_TRUE(w.ImportNames(LibraryDatabase::NameKind::Channels, Q(channels)));
  EXPECT_TRUE(w.Controls().StatusLabel->text().startsWith(QStringLiteral("2 channel names")));
  const fs::path ids = folder.Path() / "ids.csv";
  WriteText(ids,
            "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n"
            "42,DL1ABC,Anna,Beck,Bonn,,Germany\r\n"
            "5678,TG5678,Regional,,,,Germany\r\n");  // a talk group in the same list
  ASSERT_TRUE(w.ImportNames(LibraryDatabase::NameKind::RadioIds, Q(ids)));

  int club = 0, bruecke = 0, anna = 0, tetra = 0;
  for (int r = 0; r < all; ++r) {
    const QString name = m->index(r, kLibColName).data().toString();
    const QString freq = m->index(r, LibraryColumnOf(kLogColFreq)).data().toString();
    const QString various = m->index(r, LibraryColumnOf(kLogColVarious)).data().toString();
    if (freq.contains(QStringLiteral("145.00000"))) {
      EXPECT_TRUE(name.startsWith(QStringLiteral("Club net"))) << r;
      ++club;
    }
    if (freq.contains(QStringLiteral("145.01250"))) {
      EXPECT_TRUE(
          name.startsWith(QString::fromUtf8("Br\xc3\xbc"
                                            "cke")))
          << r;
      ++bruecke;
    }
    const bool dmr =
        m->index(r, LibraryColumnOf(kLogColMode)).data().toString() == QStringLiteral("DMR");
    if (various.contains(QStringLiteral("User:0000000042")) && dmr) {
      EXPECT_TRUE(name.endsWith(QStringLiteral("TG5678 Regional / DL1ABC Anna Beck")))
          << name.toStdString();
      ++anna;
    } else if (various.contains(QStringLiteral("User:0000000042"))) {
      // The DMR list names no TETRA user: the channel's name alone.
      EXPECT_FALSE(name.contains(QStringLiteral("Anna"))) << name.toStdString();
      ++tetra;
    }
  }
  EXPECT_GT(club, 0);
  EXPECT_GT(bruecke, 0);
  EXPECT_GT(anna, 0);
  EXPECT_GT(tetra, 0);

  // NAME narrows like the other filters, in any case.
  w.Controls().NameEdit->setText(QStringLiteral("club"));
  EXPECT_EQ(m->rowCount(), club);
  w.Controls().NameEdit->setText(QStringLiteral("anna"));
  EXPECT_EQ(m->rowCount(), anna);
  w.Controls().NameEdit->setText(QStringLiteral("regional"));  // the talk group's name
  EXPECT_EQ(m->rowCount(), anna);
  w.Controls().NameEdit->clear();

  // A list with a bad line is refused whole: the names stay.
  WriteText(channels, "Location,Name,Frequency\r\n1,Other,145.000000\r\n2,Bad,145.6xx\r\n");
  EXPECT_FALSE(w.ImportNames(LibraryDatabase::NameKind::Channels, Q(channels)));
  EXPECT_TRUE(w.Controls().StatusLabel->text().contains(QStringLiteral("line 3")))
      << w.Controls().StatusLabel->text().toStdString();
  w.Refresh();
  w.Controls().NameEdit->setText(QStringLiteral("club"));
  EXPECT_EQ(m->rowCount(), club);

  // What is no list a program exported is refused before it is read, the
  // names staying: a FIFO (the window waited for a writer), a device (it
  // read without end), a file past the bound (made sparse: nothing is
  // written).
  const fs::path fifo = folder.Path() / "names.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = folder.Path() / "huge.csv";
  { std::ofstream(huge).put('x'); }
  fs::resize_file(huge, kNameListMaxBytes + 1);
  const struct {
    fs::path file;
    const char* why;
  } refused[] = {{fifo, "not a regular file"},
                 {"/dev/zero", "not a regular file"},
                 {huge, "larger than 64 MiB"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.file.string());
    EXPECT_FALSE(w.ImportNames(LibraryDatabase::NameKind::RadioIds, Q(r.file)));
    EXPECT_TRUE(w.Controls().StatusLabel->text().contains(QString::fromLatin1(r.why)))
        << w.Controls().StatusLabel->text().toStdString();
  }
  w.Refresh();
  w.Controls().NameEdit->setText(QStringLiteral("club"));
  EXPECT_EQ(m->rowCount(), club);
}

}  // namespace
}  // namespace mv::testing
