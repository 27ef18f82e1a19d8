#pragma once
// The main window's sound as an audio editor's user expects it: a play
// position set by a click on the timeline, Space to pause and resume, Esc
// to stop, jumps of a few seconds, the time played shown while it plays, a
// volume and a speed. What plays is built by the session (a log, the whole
// recording, a stretch from a position); the PLAY button and its bar
// follow every sound through the play state (Playback).
//
// Speed: the image's header declares a higher sample rate, so the player
// plays the samples faster; the pitch rises with the speed (it is not
// kept).
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/sound/SoundPlayer.h"

class QComboBox;
class QLabel;
class QSlider;

namespace mv {

class Playback;
class RecordingSession;
class TextGrid;

class MainPlayback : public QObject {
  Q_OBJECT
 public:
  MainPlayback(RecordingSession& session, Playback& playback, SoundPlayer& player, TextGrid& grid,
               QSlider& volume, QComboBox& speed, QLabel& time, QObject* parent = nullptr);

  // The logs selected in the grid, from the first one's start.
  void PlayLogs();
  // The whole recording.
  void PlayWhole();
  // From file position `from` to the end of the audio the file holds.
  void PlayFrom(int64_t from);
  // Space: pauses what plays; resumes a paused sound where it stopped;
  // otherwise plays from the play position, or the selected logs.
  void TogglePause();
  // Esc and STOP: the sound ends, a pause is forgotten.
  void Stop();
  // Left and Right: the sound, the pause or the play position moves by
  // `seconds` (negative: back), within the audio.
  void Jump(double seconds);

  // The play position (a file position), set by a click on the timeline
  // outside a bar and by the keys that go to a beacon or a log.
  void SetPosition(int64_t filePos);
  std::optional<int64_t> Position() const { return position_; }
  // Where a pause stopped, if the sound is paused.
  std::optional<int64_t> PausedAt() const {
    return paused_ ? std::optional(paused_->at) : std::nullopt;
  }
  // The file position the sound plays now, when it is one this class
  // started.
  std::optional<int64_t> PlayingAt() const;
  // Whether what plays is an image of this class's own, faster than
  // recorded (the session's images are followed by their own addresses).
  bool PlaysOwnImage() const;
  // Whether a stretch of the recording plays where it lies in the
  // session's bytes, brought from the file as it plays (OnSoundTick).
  bool Streaming() const;
  const uint8_t* PlayingImage() const { return playingImage_; }
  // The file position the last sound this class started begins at.
  int64_t PlayingFrom() const { return playingFrom_; }
  // Called when the file could not give the sound to play (the session's
  // SoundError says why): the window says so.
  std::function<void()> SoundFailed;
  // 1, 1.5 or 2.
  double Speed() const;
  // A new recording: no pause or position is carried over.
  void RecordingOpened();
  // The "time played" line brought up to date; the timer calls it.
  void ShowTime();

  QTimer TimeTimer;  // 200 ms, runs for the window's life

 signals:
  // The play position or the pause moved.
  void PositionChanged();

 private:
  struct Paused {
    int64_t at;
    int64_t end;
  };
  void Wire();
  // Plays session's image of [from, end) at the chosen speed.
  void PlaySegment(int64_t from, int64_t end, int64_t n, const std::vector<uint8_t>& image);
  // Plays [from, end) where it lies in the session's bytes; false when the
  // session has every byte in memory (an image is made instead).
  bool PlayStretch(int64_t from, int64_t end);
  int64_t AudioStart() const;
  int64_t AudioEnd() const;

  RecordingSession& session_;
  Playback& playback_;
  SoundPlayer& player_;
  TextGrid& grid_;
  QSlider& volume_;
  QComboBox& speed_;
  QLabel& time_;
  std::optional<int64_t> position_;
  std::optional<Paused> paused_;
  // The sound this class started: its image, where it starts and ends in
  // the file, and its speed.
  const uint8_t* playingImage_ = nullptr;
  int64_t playingFrom_ = 0;
  int64_t playingEnd_ = 0;
  double playingSpeed_ = 1.0;
  std::vector<uint8_t> fastImage_;  // the image with a faster rate in its header
  bool streaming_ = false;          // playingImage_ lies in the session's bytes
};

}  // namespace mv
