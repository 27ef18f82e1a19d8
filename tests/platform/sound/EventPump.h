#pragma once

#include <functional>

namespace mv::test {

// Runs the application's event loop for about `ms` milliseconds, so that the
// audio output can pull samples and timers can fire meanwhile.
void PumpEvents(int ms);

// Runs the event loop until `done` holds (checked every few milliseconds) or
// `timeout_ms` have passed; whether `done` held.
bool PumpUntil(const std::function<bool()>& done, int timeout_ms);

}  // namespace mv::test
