#pragma once
// The main window's play state: the PLAY/STOP button with its tag, the end
// timer that stops the sound after the computed playing time, and the
// progress timer that moves the bar every 200 ms.
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <cstdint>

class QProgressBar;
class QPushButton;

namespace mv {

class SoundPlayer;

class Playback : public QObject {
  Q_OBJECT
 public:
  Playback(QPushButton& playButton, QProgressBar& progressBar, SoundPlayer& player,
           QObject* parent = nullptr);

  QTimer EndTimer;       // end timer
  QTimer ProgressTimer;  // progress timer, 200 ms
  int Tag() const { return tag_; }

  // Plays an image whose declared data size is n (the sound has been
  // stopped and the image built by the caller): STOP caption, end timer,
  // progress. A segment too short to be heard plays nothing and leaves the
  // state idle.
  // `speed` is how much faster than recorded the image plays (its header
  // says so): the end timer and the bar run that much faster.
  void Start(const uint8_t* image, size_t size, int64_t n, double speed = 1.0);
  // Ends playback: timers off, sound stopped, PLAY caption, empty bar.
  void PlayStop();

  void OnEndTimer();
  void OnProgressTimer();

 signals:
  // Playing started or ended (the tag changed).
  void StateChanged();

 private:
  QPushButton& button_;
  QProgressBar& bar_;
  SoundPlayer& player_;
  int tag_ = 0;
};

}  // namespace mv
