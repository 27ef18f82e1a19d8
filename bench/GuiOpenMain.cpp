// Opens recordings one after the other in the real main window,
// offscreen, with the file dialog's answers injected, paints it, and
// exits: run under `/usr/bin/time -v` for the program's peak memory with
// that recording open. Without a file it only builds and paints the
// window, for the window's own share.
//
//   gui_open [RECORDING.wav...]
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/qt/MainWindow.h"
#include "testing/qt/FakeFileDialogService.h"
#include "testing/qt/FakeMessageService.h"
#include "testing/sound/FakeSoundPlayer.h"

namespace {

// The kernel's count of the most memory this process ever held.
std::string PeakResident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return line.substr(6);
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  mv::FakeFileDialogService dialogs;
  mv::FakeMessageService messages;
  mv::FakeSoundPlayer player;
  mv::MainWindow form(mv::UiServices{dialogs, messages, player});
  form.show();
  QApplication::processEvents();
  for (int i = 1; i < argc; ++i) {
    dialogs.QueueAnswer(QString::fromLocal8Bit(argv[i]));
    form.Controls().OpenButton->click();
    QApplication::processEvents();
  }
  const mv::RecordingSession& s = form.Session();
  std::printf("records %d, logs %d, WavStream %zu bytes, peak resident%s\n", s.RawCount(),
              s.LogCount(), s.WavStream().size(), PeakResident().c_str());
  return argc > 1 && s.WavStream().empty() ? 1 : 0;
}
