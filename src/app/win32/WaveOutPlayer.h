#pragma once
// The Windows sound player: the image's samples go to the default output
// device through waveOut, read in place from the caller's memory in one
// buffer (the recordings are 16-bit PCM, which every device takes).
#include <windows.h>

#include <mmsystem.h>

#include "platform/sound/SoundPlayer.h"

namespace mv::win {

class WaveOutPlayer : public SoundPlayer {
 public:
  WaveOutPlayer() = default;
  ~WaveOutPlayer() override { Stop(); }
  WaveOutPlayer(const WaveOutPlayer&) = delete;
  WaveOutPlayer& operator=(const WaveOutPlayer&) = delete;

  void Play(const uint8_t* image, size_t size) override;
  void Stop() override;
  std::optional<SoundProgress> Progress() const override;

 private:
  HWAVEOUT out_ = nullptr;
  WAVEHDR header_{};
  const uint8_t* image_ = nullptr;
  uint32_t bytesPerSecond_ = 0;
};

}  // namespace mv::win
