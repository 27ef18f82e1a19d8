// Opens recordings one after the other in the real main window,
// offscreen, with the file dialog's answers injected, paints it, and
// exits: run under `/usr/bin/time -v` for the program's peak memory with
// that recording open. Without a file it only builds and paints the
// window, for the window's own share.
//
//   gui_open [--whole] [RECORDING.wav...]
//
// --whole ticks READ WHOLE first, and plays the whole recording through
// (the fake player's clock moved along it), so that the peak includes
// the sound brought from the file as it plays.
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/qt/MainWindow.h"
#include "platform/sound/SoundPlayer.h"
#include "testing/FakeFileDialogs.h"
#include "testing/FakeMessages.h"

namespace {

// The kernel's count of the most memory this process ever held.
std::string PeakResident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return line.substr(6);
  return "?";
}

// Plays nothing and copies nothing (the tests' stand-in keeps a copy of
// each image); its clock is moved by hand.
class ClockPlayer : public mv::SoundPlayer {
 public:
  void Play(const uint8_t* image, size_t) override { image_ = image, played_ = 0; }
  void Stop() override { image_ = nullptr; }
  std::optional<mv::SoundProgress> Progress() const override {
    if (!image_) return std::nullopt;
    return mv::SoundProgress{image_, played_};
  }
  void SetPlayedMicroseconds(int64_t us) { played_ = us; }

 private:
  const uint8_t* image_ = nullptr;
  int64_t played_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  mv::FakeFileDialogs dialogs;
  mv::FakeMessages messages;
  ClockPlayer player;
  mv::MainWindow form(mv::UiServices{dialogs, messages, player});
  form.show();
  QApplication::processEvents();
  int first = 1;
  const bool whole = argc > 1 && std::string(argv[1]) == "--whole";
  if (whole) {
    form.SetReadWhole(true);
    first = 2;
  }
  for (int i = first; i < argc; ++i) {
    dialogs.QueueAnswer(argv[i]);
    form.Controls().OpenButton->click();
    QApplication::processEvents();
    if (!whole) continue;
    std::printf("opened %s whole: records %d, logs %d, peak resident%s\n", argv[i],
                form.Session().RawCount(), form.Session().LogCount(), PeakResident().c_str());
    form.OnPlayWholeRecording();
    const int64_t seconds = form.Session().WholeRecordingBytes() / 76800;
    for (int64_t t = 0; t <= seconds; t += 5) {
      player.SetPlayedMicroseconds(t * 1000000);
      form.OnSoundTick();
    }
    form.StopAllSound();
  }
  const mv::RecordingSession& s = form.Session();
  std::printf("records %d, logs %d, WavStream %zu bytes, peak resident%s\n", s.RawCount(),
              s.LogCount(), s.WavStream().size(), PeakResident().c_str());
  return argc > first && s.WavStream().empty() ? 1 : 0;
}
