#include "application/SelectionSound.h"

#include <algorithm>

#include "output/PartWav.h"
#include "platform/Messages.h"
#include "platform/sound/SoundPlayer.h"
#include "session/RecordingSession.h"

namespace mv {

SelectionSound::SelectionSound(RecordingSession& session, SoundPlayer& player, Messages& messages)
    : session_(session), player_(player), messages_(messages) {}

std::optional<SelectionSound::Started> SelectionSound::Play(WindowHandle owner, int top,
                                                            int bottom) {
  player_.Stop();  // the image built below may be the one playing
  playing_ = false;
  const int64_t n = session_.RecordSegment(top, bottom);
  if (!session_.SoundError().empty()) {
    // The file was cut or rewritten since it was opened.
    messages_.ShowError(owner, session_.SoundError());
    return std::nullopt;
  }
  Started started;
  started.Milliseconds = PlayMilliseconds(std::max<int64_t>(n, 0));
  started.Playing = SegmentPlayable(n);
  if (started.Playing) {
    player_.Play(session_.PartWavStream().data(), session_.PartWavStream().size());
    playing_ = true;
  }
  started.Text = "Selection: " + std::to_string(started.Milliseconds) + " ms" +
                 (started.Playing ? "" : ", nothing to play");
  return started;
}

void SelectionSound::Stop() {
  if (!playing_) return;
  playing_ = false;
  player_.Stop();
}

}  // namespace mv
