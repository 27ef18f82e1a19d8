#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/SoundPlayer.h"

namespace mv {

// The sound player of the desktop program: plays the image's PCM samples
// through the default audio output, reading them straight from the caller's
// memory. Create, use and destroy it on the thread that runs the application's
// event loop: the output is fed from that loop while a sound plays.
// With no sound server or no output device it simply plays nothing.
//
// Play and Stop never run the event loop. Winding an output down does (the
// sound server is waited for), and a timer that fires then may start another
// sound: so a stopped output is first detached from the player and from the
// caller's memory, and destroyed later from the event loop itself.
class QtSoundPlayer : public SoundPlayer {
 public:
  QtSoundPlayer();
  ~QtSoundPlayer() override;  // stops any sound
  QtSoundPlayer(const QtSoundPlayer&) = delete;
  QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

  void Play(const uint8_t* image, size_t size) override;
  void Stop() override;
  std::optional<SoundProgress> Progress() const override;
  // Also the volume of the sound that plays now.
  void SetVolume(double volume) override;

 private:
  struct Output;
  // Stops `output` and keeps it until the event loop destroys it.
  void Retire(std::unique_ptr<Output> output);
  void DestroyRetired();

  std::unique_ptr<Output> output_;  // the sound that plays, if any
  std::vector<std::unique_ptr<Output>> retired_;
  QObject context_;  // ends the scheduled clean-up with the player
};

}  // namespace mv
