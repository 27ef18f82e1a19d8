// Pictures of the library window for the README:
//   moltravesco-library-screenshot OUT_DIR
// Runs offscreen: three demo recordings in a folder of their own are
// indexed in a temporary data folder, a channel list named for their
// first frequencies is imported and a filter is set (library-window.png,
// and the same at the size the window first opens with,
// library-first-size.png, and at 1198 pixels, library-1198.png);
// listening through the results has played one log to its end and plays
// the next (library-listening.png); the beacons view lists the messages
// found (library-beacons.png).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

#include "library/LibraryDatabase.h"
#include "library/SqliteStatement.h"
#include "library/qt/LibraryBeaconsView.h"
#include "library/qt/LibraryListenBar.h"
#include "library/qt/LibraryListener.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
#include "platform/sound/SoundPlayer.h"
#include "recgen/DemoRecording.h"

namespace {

// A player that plays nothing: each sound lasts until the picture says it
// has run out.
class SilentPlayer : public mv::SoundPlayer {
 public:
  void Play(const uint8_t* image, size_t) override { image_ = image; }
  void Stop() override { image_ = nullptr; }
  std::optional<mv::SoundProgress> Progress() const override {
    if (!image_) return std::nullopt;
    return mv::SoundProgress{image_, played};
  }
  int64_t played = 0;

 private:
  const uint8_t* image_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: moltravesco-library-screenshot OUT_DIR\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir work;
  const QString card = work.filePath(QStringLiteral("card"));
  QDir().mkpath(card);
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    mv::DemoOptions options;
    options.Seed = seed;
    options.Minutes = 2;
    const std::vector<uint8_t> bytes = mv::BuildDemoRecording(options);
    std::ofstream file(QDir(card).filePath(QStringLiteral("REC000%1.wav").arg(seed)).toStdString(),
                       std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  mv::LibraryWindow w(work.filePath(QStringLiteral("data")));
  SilentPlayer player;
  w.SetPlayer(&player);
  const QSize firstSize = w.size();
  w.resize(1280, 720);
  QEventLoop loop;
  QObject::connect(&w, &mv::LibraryWindow::IndexingFinished, &loop, &QEventLoop::quit);
  w.ChooseFolder = [&](QWidget*) { return card; };
  w.OnAddFolder();  // indexes it
  loop.exec();

  // Names for the first few frequencies the library holds.
  {
    std::string error;
    const auto db = mv::LibraryDatabase::Open(w.DatabasePath().toStdString(),
                                              mv::LibraryDatabase::Access::ReadOnly, error);
    std::string csv = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode\r\n";
    mv::SqliteStatement s(
        db->Handle(),
        "SELECT DISTINCT freq_hz FROM logs WHERE instr(info, 'ColorCode') > 0 LIMIT 6");
    const char* names[] = {"Club net", "Repeater north", "Simplex", "Harbour", "Airfield", "Relay"};
    for (int i = 0; s.Step(); ++i)
      csv += std::to_string(i + 1) + "," + names[i] + "," + std::to_string(s.Int(0) / 1000000) +
             "." + std::to_string(1000000 + s.Int(0) % 1000000).substr(1) + ",,0,,88.5,88.5,FM\r\n";
    std::ofstream(work.filePath(QStringLiteral("channels.csv")).toStdString()) << csv;
  }
  w.ImportNames(mv::LibraryDatabase::NameKind::Channels,
                work.filePath(QStringLiteral("channels.csv")));
  const mv::LibraryControls& c = w.Controls();
  c.ModeBoxes[mv::kModeBoxAnalog]->setChecked(false);
  c.CodeAllCheckBox->setChecked(false);
  c.CodeEdit->setText(QStringLiteral("Color"));
  c.Folders->setCurrentRow(0);
  w.show();
  c.Grid->selectRow(2);
  app.processEvents();
  bool ok = w.grab().save(out.filePath(QStringLiteral("library-window.png")));
  // The window as it first opens, and narrower, where texts are cut first.
  const auto grabAt = [&](const QSize& size, const char* name) {
    w.resize(size);
    app.processEvents();
    const bool saved = w.grab().save(out.filePath(QString::fromLatin1(name)));
    w.resize(1280, 720);
    app.processEvents();
    return saved;
  };
  ok = grabAt(firstSize, "library-first-size.png") && ok;
  ok = grabAt(QSize(1198, 720), "library-1198.png") && ok;

  // PLAY from the third row; it runs out, and the fourth plays.
  w.ListenBar().OnPlay();
  player.played = int64_t{1} << 40;
  w.ListenBar().Listener()->Poll();
  player.played = 1500000;
  app.processEvents();
  ok = w.grab().save(out.filePath(QStringLiteral("library-listening.png"))) && ok;
  w.ListenBar().Listener()->Stop();

  w.OnShowBeacons();
  mv::LibraryBeaconsView* beacons = w.BeaconsView();
  beacons->resize(1100, 420);
  app.processEvents();
  ok = beacons->grab().save(out.filePath(QStringLiteral("library-beacons.png"))) && ok;
  return ok ? 0 : 1;
}
