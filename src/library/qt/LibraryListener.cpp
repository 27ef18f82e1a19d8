#include "library/qt/LibraryListener.h"

#include <QFile>
#include <algorithm>

#include "library/IndexedRecordingCheck.h"
#include "output/PartWav.h"
#include "platform/DateTime.h"
#include "platform/sound/SoundPlayer.h"

namespace mv {

LibraryListener::LibraryListener(SoundPlayer& player, Rows rows, QObject* parent)
    : QObject(parent), player_(player), rows_(std::move(rows)) {
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, &LibraryListener::Poll);
}

LibraryListener::~LibraryListener() {
  if (state_ == State::Playing) player_.Stop();
}

bool LibraryListener::Load(int row, int64_t skipBytes, std::vector<uint8_t>& image,
                           int64_t& durationUs) {
  const LibraryHit* hit = rows_.Hit(row);
  if (!hit || hit->Path.empty()) return false;
  // Nothing of another recording under the same name is ever played.
  if (const IndexedRecordingCheck check = CheckIndexedRecording(*hit);
      check.State != IndexedRecordingState::Same &&
      check.State != IndexedRecordingState::Unreadable) {
    emit Failed(QString::fromLocal8Bit(check.Error));
    return false;
  }
  // Whole samples only: a resumed sound must not start inside one.
  skipBytes &= ~int64_t{1};
  LogClip clip = ReadLogClip(hit->Path, hit->StartPos + skipBytes, hit->EndPos);
  if (clip.Outcome != LogClipOutcome::Made) {
    if (clip.Outcome == LogClipOutcome::Unreadable) emit Failed(QString::fromLocal8Bit(clip.Error));
    return false;
  }
  image = std::move(clip.Image);
  durationUs = PlayMilliseconds(clip.DataSize) * 1000;
  return true;
}

void LibraryListener::Play(int row) { Start(row, 0); }

bool LibraryListener::Start(int row, int64_t skipBytes) {
  if (starting_) return false;
  starting_ = true;
  const bool started = StartFrom(row, skipBytes);
  starting_ = false;
  return started;
}

bool LibraryListener::StartFrom(int row, int64_t skipBytes) {
  // A log that cannot be read is passed over, as far as the rows go.
  for (int r = row; r >= 0; ++r) {
    if (r >= rows_.Count() && !(rows_.FetchMore && rows_.FetchMore())) break;
    if (r >= rows_.Count()) break;
    std::vector<uint8_t> image;
    int64_t duration = 0;
    const bool ready = r == nextRow_ && skipBytes == 0 && !nextImage_.empty();
    if (ready) {
      image = std::move(nextImage_);
      duration = nextDurationUs_;
    } else if (!Load(r, skipBytes, image, duration)) {
      skipBytes = 0;
      continue;
    }
    nextRow_ = -1;
    nextImage_.clear();
    // The player reads the image in place: the old one goes only once the
    // new one plays.
    player_.Play(image.data(), image.size());
    image_ = std::move(image);
    durationUs_ = duration;
    seenPlayedUs_ = 0;
    playingFor_.start();
    startedAtBytes_ = skipBytes & ~int64_t{1};
    row_ = r;
    playing_ = *rows_.Hit(r);
    SetState(State::Playing);
    timer_.start();
    emit RowStarted(r);
    Preload();
    return true;
  }
  Stop();
  return false;
}

void LibraryListener::Preload() {
  nextRow_ = -1;
  nextImage_.clear();
  const int next = row_ + 1;
  if (next >= rows_.Count() && !(rows_.FetchMore && rows_.FetchMore())) return;
  if (next >= rows_.Count()) return;
  if (Load(next, 0, nextImage_, nextDurationUs_)) nextRow_ = next;
}

void LibraryListener::Next() {
  if (row_ < 0) return;
  Start(row_ + 1, 0);
}

void LibraryListener::Previous() {
  if (row_ <= 0) return;
  Start(row_ - 1, 0);
}

void LibraryListener::PauseResume() {
  if (state_ == State::Playing) {
    const std::optional<SoundProgress> p = player_.Progress();
    const int64_t playedUs = p && p->Image == image_.data() ? p->PlayedMicroseconds : 0;
    pausedAtBytes_ = startedAtBytes_ + playedUs * kBytesPerSecond / 1000000;
    player_.Stop();
    timer_.stop();
    SetState(State::Paused);
  } else if (state_ == State::Paused) {
    Start(row_, pausedAtBytes_);
  }
}

std::string LibraryListener::NowPlayingText() const {
  if (state_ == State::Idle) return {};
  const size_t slash = playing_.Path.rfind('/');
  return std::string(state_ == State::Playing ? "LIBRARY PLAYING: " : "LIBRARY PAUSED: ") +
         playing_.Path.substr(slash == std::string::npos ? 0 : slash + 1) + ' ' +
         playing_.Cells[kLogColStart] + ' ' + playing_.Cells[kLogColFreq];
}

void LibraryListener::Stop() {
  if (state_ == State::Idle) return;
  timer_.stop();
  player_.Stop();
  image_.clear();
  nextRow_ = -1;
  nextImage_.clear();
  SetState(State::Idle);
}

void LibraryListener::Poll() {
  if (state_ != State::Playing || starting_) return;
  const std::optional<SoundProgress> p = player_.Progress();
  if (p && p->Image == image_.data()) {
    seenPlayedUs_ = std::max(seenPlayedUs_, p->PlayedMicroseconds);
    if (p->PlayedMicroseconds < durationUs_) return;
  } else if (p || !RanOut()) {
    // Another window's sound took the player, or stopped it: listening
    // ends there, and the log cut short is not heard.
    timer_.stop();
    image_.clear();
    nextRow_ = -1;
    nextImage_.clear();
    SetState(State::Idle);
    return;
  }
  emit Heard(playing_);
  if (!Start(row_ + 1, 0)) Stop();
}

bool LibraryListener::RanOut() const {
  // The output falls idle a little before its last samples are heard, and
  // a tick or two may pass unseen.
  constexpr int64_t kEndSlackUs = 400000;
  return seenPlayedUs_ >= durationUs_ - kEndSlackUs ||
         playingFor_.nsecsElapsed() / 1000 >= durationUs_;
}

void LibraryListener::SetState(State s) {
  if (state_ == s) return;
  state_ = s;
  emit StateChanged();
}

}  // namespace mv
