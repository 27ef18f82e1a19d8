#include "platform/sound/EventPump.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace mv::test {

void PumpEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  const QDeadlineTimer deadline(timeout_ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    PumpEvents(5);
  }
  return true;
}

}  // namespace mv::test
