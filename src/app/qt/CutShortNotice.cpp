#include "app/qt/CutShortNotice.h"

#include <QLocale>

#include "session/RecordingSession.h"
#include "view/ElapsedTime.h"

namespace mv {
namespace {

constexpr double kBytesPerSecond = 76800.0;

QString Time(int64_t pos) { return QString::fromLatin1(PositionByte2Time(pos)); }

}  // namespace

CutShortNotice CutShortNoticeOf(const RecordingSession& session) {
  const int64_t missing = session.MissingAudioBytes();
  if (missing <= 0) return {};
  // The envelope covers exactly the samples the file holds.
  const int64_t end = session.Envelope().DataStart() + 2 * session.Envelope().SampleCount();
  const QLocale locale;
  CutShortNotice n;
  n.Text = QStringLiteral("The recording is cut short: %1 s of its audio are missing.")
               .arg(locale.toString(static_cast<double>(missing) / kBytesPerSecond, 'f', 1));
  n.Informative =
      QStringLiteral(
          "Its header declares audio up to %1, but the file ends at %2 (%3 bytes are missing, "
          "as when a card fills up or a copy stops). The timeline marks where the audio "
          "ends; the last log and AUDIO END stand where the header says, and playing past "
          "the end plays the audio that exists.")
          .arg(Time(end + missing), Time(end), locale.toString(missing));
  return n;
}

}  // namespace mv
