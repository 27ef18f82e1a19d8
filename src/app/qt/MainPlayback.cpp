/*
 * Drives the main window's sound and keeps its play position, pause and time line. Each play first
 * tries PlayStretch, which plays from the file as it is read. When the session holds every byte,
 * PlaySegment plays an image the session built, copying it and editing its header for speeds above
 * 1. playingImage_, playingFrom_, playingEnd_ and playingSpeed_ describe the last sound started,
 * and PlayingAt turns the player's played time into a file position from them. Changes of sound,
 * pause or position call ShowTime and emit PositionChanged.
 */
#include "app/qt/MainPlayback.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "output/PartWav.h"
#include "output/qt/Playback.h"
#include "platform/qt/TextGrid.h"
#include "session/RecordingSession.h"
#include "view/ElapsedTime.h"

namespace mv {
namespace {

// The file bytes one second of audio spans at speed 1, used to turn played time and jumps into
// file positions.
constexpr double kBytesPerSecond = 76800.0;
constexpr double kSpeeds[] = {1.0, 1.5, 2.0};  // the speed box's items

// Little-endian reads and writes of the 32-bit header fields that PlaySegment scales.
uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

QString Time(int64_t pos) { return QString::fromLatin1(PositionByte2Time(pos)); }

}  // namespace

MainPlayback::MainPlayback(RecordingSession& session, Playback& playback, SoundPlayer& player,
                           TextGrid& grid, QSlider& volume, QComboBox& speed, QLabel& time,
                           QObject* parent)
    : QObject(parent),
      session_(session),
      playback_(playback),
      player_(player),
      grid_(grid),
      volume_(volume),
      speed_(speed),
      time_(time) {
  time_.setToolTip(
      QStringLiteral("What plays and where, where a pause stopped, or the play position (a click "
                     "on the timeline beside the bars): Space plays from there, pauses and "
                     "resumes; Esc stops"));
  // The timer starts only after Wire connects it to ShowTime, so its first tick already updates
  // the label.
  TimeTimer.setInterval(200);
  Wire();
  TimeTimer.start();
}

void MainPlayback::Wire() {
  connect(&volume_, &QSlider::valueChanged, this,
          [this](int value) { player_.SetVolume(value / 100.0); });
  connect(&TimeTimer, &QTimer::timeout, this, &MainPlayback::ShowTime);
}

double MainPlayback::Speed() const {
  // An empty box gives index -1, which is clamped to 0, so the speed is then 1.
  const int i = std::clamp(speed_.currentIndex(), 0, static_cast<int>(std::size(kSpeeds)) - 1);
  return kSpeeds[i];
}

int64_t MainPlayback::AudioStart() const { return session_.Envelope().DataStart(); }

int64_t MainPlayback::AudioEnd() const {
  // Positions inside the audio are kept at even offsets from AudioStart.
  return AudioStart() + 2 * session_.Envelope().SampleCount();
}

void MainPlayback::RecordingOpened() {
  paused_.reset();
  position_.reset();
  playingImage_ = nullptr;
  ShowTime();
  emit PositionChanged();
}

bool MainPlayback::PlaysOwnImage() const {
  if (playingImage_ == fastImage_.data() && !fastImage_.empty()) return true;
  // A stretch with a header of its own; the recording's own image is
  // followed by its address.
  return streaming_ && playingImage_ != session_.WavStream().data();
}

bool MainPlayback::Streaming() const { return streaming_ && playback_.Tag() != 0; }

bool MainPlayback::PlayStretch(int64_t from, int64_t end) {
  player_.Stop();
  const double speed = Speed();
  const std::optional<RecordingSession::SoundStretch> stretch =
      session_.StartSoundStretch(from, end, speed);
  // No stretch and no SoundError means the session has the bytes in memory, and false lets the
  // caller build an image instead. With an error, the play state stops and true tells the caller
  // to try nothing further.
  if (!stretch) {
    if (session_.SoundError().empty()) return false;
    playback_.PlayStop();
    if (SoundFailed) SoundFailed();
    return true;
  }
  paused_.reset();
  // playingFrom_ takes the stretch's own start, which PlayingAt counts from, while playingEnd_
  // keeps the requested end.
  playingFrom_ = stretch->From;
  playingEnd_ = end;
  playingSpeed_ = speed;
  playingImage_ = stretch->Image;
  streaming_ = true;
  playback_.Start(stretch->Image, stretch->Size, stretch->N, speed);
  ShowTime();
  emit PositionChanged();
  return true;
}

void MainPlayback::PlaySegment(int64_t from, int64_t end, int64_t n,
                               const std::vector<uint8_t>& image) {
  paused_.reset();
  streaming_ = false;
  playingFrom_ = from;
  playingEnd_ = end;
  playingSpeed_ = Speed();
  // The image's header is the recording's: "fmt " first, the sample rate
  // at byte 24 and the byte rate at 28.
  if (playingSpeed_ == 1.0 || image.size() < 32) {
    playingSpeed_ = 1.0;
    playingImage_ = image.data();
    playback_.Start(image.data(), image.size(), n);
  } else {
    // The copy leaves the session's image untouched. At speed 1.5, a declared value of 8000
    // becomes 12000, so the player takes 1.5 times as many samples a second. An image under 32
    // bytes cannot hold both fields and plays at speed 1.
    fastImage_ = image;
    for (const size_t at : {size_t{24}, size_t{28}})
      WriteLE32(
          fastImage_.data() + at,
          static_cast<uint32_t>(std::lround(ReadLE32(fastImage_.data() + at) * playingSpeed_)));
    playingImage_ = fastImage_.data();
    playback_.Start(fastImage_.data(), fastImage_.size(), n, playingSpeed_);
  }
  ShowTime();
  emit PositionChanged();
}

void MainPlayback::PlayLogs() {
  if (session_.LogCount() == 0) return;
  player_.Stop();  // before the image it may be reading is rebuilt
  const int top = grid_.SelectionTop();
  const std::optional<int64_t> n = session_.LogSegment(top, grid_.SelectionBottom());
  if (!n) return;
  if (!session_.SoundError().empty()) {
    // The file was cut or rewritten since it was opened.
    playback_.PlayStop();
    if (SoundFailed) SoundFailed();
    return;
  }
  // The end is the bottom selected log's end, while the start is where the session's part image
  // begins.
  const int64_t end = session_.LogInfo(session_.LogAtRow(grid_.SelectionBottom())).EndPos;
  PlaySegment(session_.PartWavStart(), end, *n, session_.PartWavStream());
}

void MainPlayback::PlayWhole() {
  // From the file as it plays: a recording of hours costs a few seconds
  // of memory.
  if (PlayStretch(AudioStart(), AudioEnd() + 2)) return;
  player_.Stop();
  // Reached only when no stretch could start. Above speed 1, PlayFrom builds a part image from
  // AudioStart with its header sped up.
  if (Speed() == 1.0) {
    // Played in place: no copy of a recording of hours.
    paused_.reset();
    playingFrom_ = AudioStart();
    playingEnd_ = AudioEnd() + 2;
    playingSpeed_ = 1.0;
    playingImage_ = session_.WavStream().data();
    playback_.Start(session_.WavStream().data(), session_.WavStream().size(),
                    session_.WholeRecordingBytes());
    ShowTime();
    emit PositionChanged();
    return;
  }
  PlayFrom(AudioStart());
}

void MainPlayback::PlayFrom(int64_t from) {
  // Without audio nothing starts, and any sound already playing keeps going.
  if (AudioEnd() <= AudioStart()) return;
  player_.Stop();
  from = std::clamp(from, AudioStart(), AudioEnd());
  // Up to the last sample the file holds: the image declares all of it.
  const int64_t end = AudioEnd() + 2;
  if (PlayStretch(from, end)) return;
  const int64_t n = session_.PartWav_Build(from, end);
  PlaySegment(from, end, n, session_.PartWavStream());
}

std::optional<int64_t> MainPlayback::PlayingAt() const {
  // Only sounds this class started count: the player's progress must name the same image.
  if (playback_.Tag() == 0 || !playingImage_) return std::nullopt;
  const std::optional<SoundProgress> progress = player_.Progress();
  if (!progress || progress->Image != playingImage_) return std::nullopt;
  // Example: 1.5 s played at 2x gives 1,500,000 × 76800 × 2 / 1e6 = 230400 bytes past
  // playingFrom_. The byte count is made even and capped at two bytes before the end, or at
  // playingFrom_ for an empty stretch.
  const auto bytes = static_cast<int64_t>(static_cast<double>(progress->PlayedMicroseconds) *
                                          kBytesPerSecond * playingSpeed_ / 1e6);
  return std::min(playingFrom_ + (bytes & ~int64_t{1}), std::max(playingFrom_, playingEnd_ - 2));
}

void MainPlayback::TogglePause() {
  if (playback_.Tag() != 0) {
    // The position and end are read before PlayStop, while Tag still shows a sound. If PlayingAt
    // gives nothing, as for a sound this class did not start, stopping leaves no pause.
    const std::optional<int64_t> at = PlayingAt();
    const int64_t end = playingEnd_;
    playback_.PlayStop();
    if (at) paused_ = Paused{*at, end};
    ShowTime();
    emit PositionChanged();
    return;
  }
  // Resuming plays from the pause to the end the paused sound had, not to the audio's end.
  if (paused_) {
    const Paused p = *paused_;
    if (PlayStretch(p.at, p.end)) return;
    player_.Stop();
    const int64_t n = session_.PartWav_Build(p.at, p.end);
    PlaySegment(p.at, p.end, n, session_.PartWavStream());
    return;
  }
  // With no pause, the play position is used, and without one the selected logs.
  if (position_) {
    PlayFrom(*position_);
    return;
  }
  PlayLogs();
}

void MainPlayback::Stop() {
  // The play position is kept, so Space afterwards plays from it again.
  paused_.reset();
  playback_.PlayStop();
  ShowTime();
  emit PositionChanged();
}

void MainPlayback::Jump(double seconds) {
  if (AudioEnd() <= AudioStart()) return;
  // The delta is a whole number of two-byte steps: 5 s gives lround(192000) × 2 = 384000 bytes.
  const auto delta = static_cast<int64_t>(std::lround(seconds * kBytesPerSecond / 2)) * 2;
  const auto clamp = [this](int64_t pos) {
    pos = std::clamp(pos, AudioStart(), AudioEnd());
    return AudioStart() + ((pos - AudioStart()) & ~int64_t{1});
  };
  if (const std::optional<int64_t> at = PlayingAt()) {
    const int64_t end = playingEnd_;
    // A jump past the end of what plays restarts two bytes before that end.
    const int64_t target = std::min(clamp(*at + delta), std::max(AudioStart(), end - 2));
    if (PlayStretch(target, end)) return;
    player_.Stop();
    const int64_t n = session_.PartWav_Build(target, end);
    PlaySegment(target, end, n, session_.PartWavStream());
    return;
  }
  if (paused_)
    paused_->at = std::min(clamp(paused_->at + delta), std::max(AudioStart(), paused_->end - 2));
  else
    position_ = clamp(position_.value_or(AudioStart()) + delta);
  ShowTime();
  emit PositionChanged();
}

void MainPlayback::SetPosition(int64_t filePos) {
  if (AudioEnd() <= AudioStart()) return;
  paused_.reset();
  // Example: AudioStart 44 and filePos 1001 give 44 + (957 & ~1) = 1000.
  position_ =
      AudioStart() + ((std::clamp(filePos, AudioStart(), AudioEnd()) - AudioStart()) & ~int64_t{1});
  ShowTime();
  emit PositionChanged();
}

void MainPlayback::ShowTime() {
  // The speed suffix follows the last sound started, for example " at 1.5x". The playing line wins
  // over a pause, which wins over the position.
  const QString speed =
      playingSpeed_ == 1.0 ? QString() : QStringLiteral(" at %1x").arg(playingSpeed_);
  if (const std::optional<int64_t> at = PlayingAt())
    time_.setText(QStringLiteral("Playing %1%2").arg(Time(*at), speed));
  else if (paused_)
    time_.setText(QStringLiteral("Paused at %1").arg(Time(paused_->at)));
  else if (position_)
    time_.setText(QStringLiteral("Position %1").arg(Time(*position_)));
  else
    time_.clear();
}

}  // namespace mv
