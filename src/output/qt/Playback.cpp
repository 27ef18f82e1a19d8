#include "output/qt/Playback.h"

#include <QProgressBar>
#include <QPushButton>

#include "output/PartWav.h"
#include "platform/sound/SoundPlayer.h"

namespace mv {

Playback::Playback(QPushButton& playButton, QProgressBar& progressBar, SoundPlayer& player,
                   QObject* parent)
    : QObject(parent), button_(playButton), bar_(progressBar), player_(player) {
  EndTimer.setSingleShot(false);
  ProgressTimer.setInterval(200);
  connect(&EndTimer, &QTimer::timeout, this, &Playback::OnEndTimer);
  connect(&ProgressTimer, &QTimer::timeout, this, &Playback::OnProgressTimer);
  // Both timers run from the start: one second in, the end timer's stop
  // settles the idle state.
  EndTimer.setInterval(1000);
  EndTimer.start();
  ProgressTimer.start();
}

void Playback::Start(const uint8_t* image, size_t size, int64_t n, double speed) {
  if (!SegmentPlayable(n)) {
    PlayStop();
    return;
  }
  tag_ = 1;
  button_.setText(QStringLiteral("STOP"));
  player_.Play(image, size);
  const int64_t ms =
      speed == 1.0 ? PlayMilliseconds(n) : static_cast<int64_t>(PlayMilliseconds(n) / speed);
  EndTimer.setInterval(static_cast<int>(std::min<int64_t>(ms, INT32_MAX)));
  EndTimer.start();  // restarts a running timer from now
  bar_.setRange(0, std::max(1, ProgressMaximum(ms)));
  bar_.setValue(1);
  ProgressTimer.start();
  emit StateChanged();
}

void Playback::PlayStop() {
  EndTimer.stop();
  player_.Stop();
  tag_ = 0;
  button_.setText(QStringLiteral("PLAY"));
  ProgressTimer.stop();
  bar_.setValue(0);
  emit StateChanged();
}

void Playback::OnEndTimer() {
  EndTimer.stop();
  PlayStop();
}

void Playback::OnProgressTimer() {
  if (!EndTimer.isActive()) ProgressTimer.stop();
  if (bar_.value() < bar_.maximum()) bar_.setValue(bar_.value() + 1);
}

}  // namespace mv
