// A picture of the library window for the README:
//   moltravesco-library-screenshot OUT_DIR
// Runs offscreen: three demo recordings in a folder of their own are
// indexed in a temporary data folder, then a filter is set.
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

#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
#include "recgen/DemoRecording.h"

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
  w.ChooseFolder = [&](QWidget*) { return card; };
  w.OnAddFolder();
  QEventLoop loop;
  QObject::connect(&w, &mv::LibraryWindow::IndexingFinished, &loop, &QEventLoop::quit);
  w.OnReindex();
  loop.exec();
  const mv::LibraryControls& c = w.Controls();
  c.ModeBoxes[mv::kModeBoxAnalog]->setChecked(false);
  c.CodeAllCheckBox->setChecked(false);
  c.CodeEdit->setText(QStringLiteral("Color"));
  c.Folders->setCurrentRow(0);
  w.show();
  c.Grid->resizeColumnsToContents();
  c.Grid->selectRow(2);
  app.processEvents();
  return w.grab().save(out.filePath(QStringLiteral("library-window.png"))) ? 0 : 1;
}
