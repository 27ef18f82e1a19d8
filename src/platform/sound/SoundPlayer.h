#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace mv {

// How far a sound has got: the image given to Play() and the microseconds
// of its samples played so far.
struct SoundProgress {
  const uint8_t* Image = nullptr;
  int64_t PlayedMicroseconds = 0;
};

// The program's sound player: plays an in-memory WAV image in the background.
// Both windows talk to it through this interface so that their tests can use
// a recording stand-in instead of the sound device.
class SoundPlayer {
 public:
  virtual ~SoundPlayer();

  // Plays an in-memory WAV image in the background, stopping any sound first.
  // The memory must stay valid and unchanged until Stop() or another Play():
  // the player reads it in place (no copy). An image that cannot be played
  // plays nothing; the caller is never told.
  virtual void Play(const uint8_t* image, size_t size) = 0;

  // Stops any sound; returns once it has stopped. After it returns the player
  // no longer touches the memory given to the last Play().
  virtual void Stop() = 0;

  // The sound that plays now, or nothing once it has been stopped or has
  // run out (and before the first Play()). The windows' playhead follows it.
  virtual std::optional<SoundProgress> Progress() const = 0;

  // The volume of this and later sounds, 0 (silent) to 1 (as recorded).
  virtual void SetVolume(double volume) { volume_ = volume; }
  double Volume() const { return volume_; }

 protected:
  double volume_ = 1.0;
};

}  // namespace mv
