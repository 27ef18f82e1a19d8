#include "platform/sound/SoundPlayer.h"

namespace mv {

SoundPlayer::~SoundPlayer() = default;

}  // namespace mv
