/*
 * Drives playback from the owner window's timers. Start begins the sound, arms the end timer for
 * the computed playing time and starts a 200 ms progress timer that steps the bar. PlayStop undoes
 * all of it, and OnTimer routes the owner's WM_TIMER to one or the other.
 */
#include "app/win32/WinPlayback.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "output/PartWav.h"
#include "platform/sound/SoundPlayer.h"

namespace mv::win {

void WinPlayback::Start(const uint8_t* image, size_t size, int64_t n) {
  if (!SegmentPlayable(n)) {
    PlayStop();
    return;
  }
  playing_ = true;
  SetWindowTextW(button_, L"STOP");
  player_.Play(image, size);
  const int64_t ms = PlayMilliseconds(n);
  // SetTimer takes a UINT, so a very long segment is clamped to INT32_MAX milliseconds.
  SetTimer(owner_, kEndTimer, static_cast<UINT>(std::min<int64_t>(ms, INT32_MAX)), nullptr);
  // At least 1, so the bar's range is never empty.
  barMax_ = std::max(1, ProgressMaximum(ms));
  SendMessageW(bar_, PBM_SETRANGE32, 0, barMax_);
  SendMessageW(bar_, PBM_SETPOS, 1, 0);
  SetTimer(owner_, kProgressTimer, 200, nullptr);
  if (StateChanged) StateChanged();
}

void WinPlayback::PlayStop() {
  KillTimer(owner_, kEndTimer);
  player_.Stop();
  playing_ = false;
  SetWindowTextW(button_, L"PLAY");
  KillTimer(owner_, kProgressTimer);
  SendMessageW(bar_, PBM_SETPOS, 0, 0);
  if (StateChanged) StateChanged();
}

bool WinPlayback::OnTimer(UINT_PTR id) {
  if (id == kEndTimer) {
    PlayStop();
    return true;
  }
  if (id != kProgressTimer) return false;
  if (!playing_) KillTimer(owner_, kProgressTimer);
  const int pos = static_cast<int>(SendMessageW(bar_, PBM_GETPOS, 0, 0));
  if (pos < barMax_) SendMessageW(bar_, PBM_SETPOS, pos + 1, 0);
  return true;
}

}  // namespace mv::win
