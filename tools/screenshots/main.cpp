// Pictures of both windows with a demo recording open, and the timeline
// picture that moltravesco-scan --timeline draws of it, for the README:
//   moltravesco-screenshots OUT_DIR
// Runs offscreen; the file dialog is answered with the demo recording.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>
#include <fstream>

#include "app/qt/MainPlayback.h"
#include "app/qt/MainWindow.h"
#include "app/qt/RecordWindow.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/TextGrid.h"
#include "recgen/DemoRecording.h"
#include "testing/FakeFileDialogs.h"
#include "testing/FakeMessages.h"
#include "testing/sound/FakeSoundPlayer.h"
#include "timeline/qt/TimelineImage.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: moltravesco-screenshots OUT_DIR\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const QString recording = out.filePath("REC0001_demo.wav");
  {
    mv::DemoOptions options;
    options.Minutes = 3;
    const std::vector<uint8_t> bytes = mv::BuildDemoRecording(options);
    std::ofstream file(recording.toStdString(), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  mv::FakeFileDialogs dialogs;
  mv::FakeMessages messages;
  mv::FakeSoundPlayer player;
  mv::MainWindow form(mv::UiServices{dialogs, messages, player});
  dialogs.QueueAnswer(mv::PathFromQt(recording));
  form.OnOpen();
  // The companion's picture: every log shown, at its default size.
  const mv::RecordingSession& s = form.Session();
  const std::vector<int>& shown = s.ShownLogs();
  const std::optional<std::string> png =
      mv::TimelinePng({&s.Envelope(),
                       {s.Logs(), static_cast<size_t>(s.LogCount())},
                       shown,
                       {&s.RawData(0), static_cast<size_t>(s.RawCount())}},
                      1200, 120);
  if (png) {
    std::ofstream file(out.filePath("timeline.png").toStdString(), std::ios::binary);
    file.write(png->data(), static_cast<std::streamsize>(png->size()));
  }
  // Some filters set, as a user narrowing the list would.
  form.Controls().ModeTetraCheckBox->setChecked(false);
  form.Controls().CodeAllCheckBox->setChecked(false);
  form.Controls().CodeEdit->setText("C");
  form.show();
  form.Controls().LogGrid->SetSelection(1, 1);
  form.Controls().LogGrid->scrollToTop();
  // A play position set by a click beside the bars, as its dashed line and
  // the line under the volume slider show it.
  if (s.ShownLogCount() > 1) form.Sound().SetPosition(s.LogInfo(s.LogAtRow(2)).StartPos - 76800);
  form.Records().show();
  form.Records().RecordGrid->SetSelection(5, 8);
  app.processEvents();
  const bool ok = png && form.grab().save(out.filePath("main-window.png")) &&
                  form.Records().grab().save(out.filePath("record-window.png"));
  QFile::remove(recording);
  return ok ? 0 : 1;
}
