#pragma once
// "Play the selection" of the record window, for every front end: the
// sound from the first selected record to the last, the text that says how
// long it is, and the sound error of a file that changed since it was
// opened. The window stops the sound after Milliseconds (its own timer).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/WindowHandle.h"

namespace mv {

class Messages;
class RecordingSession;
class SoundPlayer;

class SelectionSound {
 public:
  SelectionSound(RecordingSession& session, SoundPlayer& player, Messages& messages);

  struct Started {
    bool Playing = false;  // a selection too short to be heard plays nothing
    int64_t Milliseconds = 0;
    std::string Text;  // "Selection: 1234 ms"
  };
  // Plays grid rows `top` to `bottom` (from 1) of the record list, stopping
  // any sound first. Nothing when the file could not give the sound: the
  // error has been shown.
  std::optional<Started> Play(WindowHandle owner, int top, int bottom);
  // Stops the selection's sound, if it plays.
  void Stop();
  // The window's timer says the sound has run out.
  void Ended() { playing_ = false; }
  bool Playing() const { return playing_; }

 private:
  RecordingSession& session_;
  SoundPlayer& player_;
  Messages& messages_;
  bool playing_ = false;
};

}  // namespace mv
