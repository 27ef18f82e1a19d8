#pragma once
// What the window says once when a recording's data chunk declares more
// audio than its file holds: the file was cut short (a card that filled
// up, a copy that stopped), and the closing record and the last log stand
// where the audio should have ended, not where it ends.
#include <QString>

namespace mv {

class RecordingSession;

// The message's text and its informative text (how much is missing, where
// the audio ends, what playing does there); empty for a whole recording.
struct CutShortNotice {
  QString Text;
  QString Informative;
};
CutShortNotice CutShortNoticeOf(const RecordingSession& session);

}  // namespace mv
