#pragma once

#include "platform/sound/EventPump.h"

namespace mv::test {

// Plays, replays, switches and stops a QtSoundPlayer `rounds` times over
// images of every kind (playable, refused, truncated), each image in its own
// heap block that is freed as soon as the player may no longer read it.
// Meant for the address sanitizer: any read of a freed image is a fault.
void RunPlayStopStress(int rounds);

}  // namespace mv::test
