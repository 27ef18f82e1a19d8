#pragma once
// The main window's play state, as the Linux program has it: the
// PLAY/STOP button, the end timer that stops the sound after the computed
// playing time and the progress timer that moves the bar every 200 ms.
// The timers are the owner window's; it hands their WM_TIMER on.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace mv {
class SoundPlayer;
}

namespace mv::win {

class WinPlayback {
 public:
  static constexpr UINT_PTR kEndTimer = 1;
  static constexpr UINT_PTR kProgressTimer = 2;

  WinPlayback(HWND owner, HWND playButton, HWND progressBar, SoundPlayer& player)
      : owner_(owner), button_(playButton), bar_(progressBar), player_(player) {}

  bool Playing() const { return playing_; }
  // Plays an image whose declared data size is n (the caller has stopped
  // the sound and built the image). A segment too short to be heard plays
  // nothing and leaves the state idle.
  void Start(const uint8_t* image, size_t size, int64_t n);
  // Timers off, sound stopped, PLAY caption, empty bar.
  void PlayStop();
  // WM_TIMER of the owner; false for a timer not the playback's.
  bool OnTimer(UINT_PTR id);
  // Told whenever playing starts or ends.
  std::function<void()> StateChanged;

 private:
  HWND owner_;
  HWND button_;
  HWND bar_;
  SoundPlayer& player_;
  bool playing_ = false;
  int barMax_ = 1;
};

}  // namespace mv::win
