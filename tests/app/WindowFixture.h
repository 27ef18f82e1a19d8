#pragma once
// The real main window with scripted dialogs, recorded message boxes and a
// stand-in player, and recordings written to a temporary folder.
#include <QApplication>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/MainWindow.h"
#include "platform/qt/QtBridge.h"
#include "recgen/RecordBytes.h"
#include "recgen/RecordingBuilder.h"
#include "testing/FakeFileDialogs.h"
#include "testing/FakeMessages.h"
#include "testing/sound/FakeSoundPlayer.h"

namespace mv::testing {

// The application comes from the test environment (QtWidgetsTestApp.cpp).
inline QApplication& App() { return *qobject_cast<QApplication*>(QApplication::instance()); }

struct WindowFixture {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  FakeMessages messages;
  FakeSoundPlayer player;
  std::unique_ptr<MainWindow> form;

  WindowFixture() {
    App();
    form = std::make_unique<MainWindow>(UiServices{dialogs, messages, player});
  }

  QString Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const QString path = dir.filePath(QString::fromStdString(name));
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  void Open(const QString& path) {
    dialogs.QueueAnswer(PathFromQt(path));
    form->OnOpen();
  }

  RecordingSession& S() { return form->Session(); }
  const MainControls& C() { return form->Controls(); }
};

// A recording with one reception per receive mode, each 3 s long and 1 s
// apart, starting at 145.000 MHz and 12.5 kHz higher each time.
inline std::vector<uint8_t> ModesRecording(int receptions = 6) {
  RecordingBuilder b;
  const uint32_t kinds[][3] = {
      {busy::kNoise, mode::kNfm, 0},    {busy::kDstar, 0, mode::kDstar},
      {busy::kDmrSlot2, 0, mode::kDmr}, {busy::kTetraTc, 0, mode::kTetraTc},
      {busy::kP25, 0, mode::kP25},      {busy::kNoise, mode::kAm, 0},
  };
  for (int i = 0; i < receptions; ++i) {
    ReceptionOptions r;
    r.StartSample = 38400 + int64_t{i} * 4 * 38400;
    r.LengthSamples = 3 * 38400;
    r.Fields.Freq = 145000000 + i * 12500;
    r.Fields.Busy = kinds[i % 6][0];
    r.Fields.ModeA = static_cast<uint8_t>(kinds[i % 6][1]);
    r.Fields.ModeB = static_cast<uint8_t>(kinds[i % 6][2]);
    r.ToneHz = 500 + 100 * i;
    b.PlaceReception(r);
  }
  b.SetSampleCount(38400 + int64_t{receptions} * 4 * 38400 + 38400);
  return b.Build();
}

// Four receptions 3 s long and 1 s apart, with a beacon message in the
// gaps after the first two.
inline std::vector<uint8_t> BeaconsRecording() {
  RecordingBuilder b;
  for (int i = 0; i < 4; ++i) {
    ReceptionOptions r;
    r.StartSample = 38400 + int64_t{i} * 4 * 38400;
    r.LengthSamples = 3 * 38400;
    r.Fields.Freq = 145000000 + i * 12500;
    r.ToneHz = 500 + 100 * i;
    b.PlaceReception(r);
  }
  for (const int gap : {0, 1})
    b.PlaceRecord(38400 + int64_t{gap} * 4 * 38400 + 3 * 38400 + 19200,
                  D4RecordBytes("8E37465E7EA1E8D842493750EF0D36"));
  b.SetSampleCount(38400 + 4 * 4 * 38400 + 38400);
  return b.Build();
}

}  // namespace mv::testing
